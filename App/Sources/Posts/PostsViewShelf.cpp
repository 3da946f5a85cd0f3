#include "Posts/PostsViewShelf.h"

#include "Cards/PathLink.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostsEntries.h"
#include "Posts/ShelfCard.h"
#include "Rows/GroupCard.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The shelf's name: a click shows the project alone, unless it is shown alone already.
class ShelfName final : public Clickable {
public:
    ShelfName(const QString& name, bool inScope, QWidget* parent) : Clickable(parent, Form::view)
    {
        setObjectName(u"shelfName"_s);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        auto* title = new QLabel(name, this);
        title->setFont(Typeface::sized(13, QFont::DemiBold));
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title);
        setAccessibleName(name);
        if (!inScope) setToolTip(u"Show every one"_s);
        setAccessibleRole(inScope ? QAccessible::StaticText : QAccessible::Button);
    }
};

QWidget* docRows(const std::vector<WrittenDoc>& docs, PostsController& posts, QWidget* parent)
{
    auto* made = new QWidget(parent);
    auto* rows = new QVBoxLayout(made);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(Metrics::scaled(4));
    QPointer<PostsController> controller(&posts);
    for (const WrittenDoc& doc : docs)
        rows->addWidget(new PathLink(
            doc.title, doc.file.path, false,
            [controller, file = doc.file] {
                if (controller) controller->openFile(file);
            },
            made));
    return made;
}

}  // namespace

QString PostsViewShelf::word(const PostsController::Shelf& shelf)
{
    return !shelf.docs.empty() && shelf.docs.front().kind == WrittenDoc::Kind::doc ? u"docs"_s
                                                                                   : u"notes"_s;
}

PostsViewShelf::PostsViewShelf(const PostsController::Shelf& shelf, PostsController& posts,
                               PanelState& state, bool everything, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"shelfCard"_s);
    const bool searching = PostsEntries::searching(state.query());
    const ShelfCard::Split split = ShelfCard::split(shelf, state.postsShow(), state.query());
    const bool whole = everything || searching || split.others.size() < 4;
    std::vector<WrittenDoc> others = split.others;
    if (!whole) others.resize(3);
    const QString kind = word(shelf);

    auto* name = new ShelfName(shelf.name, everything, nullptr);
    QPointer<PanelState> panel(&state);
    if (!everything)
        connect(name, &QAbstractButton::clicked, this, [panel, scope = shelf.name] {
            if (panel) panel->setScope(scope);
        });
    std::vector<QWidget*> entries;
    const auto section = [&](const QString& title, const std::vector<WrittenDoc>& docs) {
        ItemSection::Fields fields;
        fields.heading.title = title;
        fields.rows = [&docs, &posts] { return docRows(docs, posts, nullptr); };
        m_titles << title;
        return new ItemSection(std::move(fields));
    };
    if (!split.drafts.empty()) entries.push_back(section(u"Drafts"_s, split.drafts));
    if (everything && !searching) {
        for (const ShelfCard::Year& year : ShelfCard::years(others)) {
            QWidget* made = section(year.title, year.docs);
            made->setObjectName(u"year-"_s + year.title);
            entries.push_back(made);
        }
    } else if (!others.empty()) {
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QString title = kind;
        title[0] = title[0].toUpper();
        column->addWidget(section(title, others));
        if (!searching && others.size() < split.others.size()) {
            m_more = new QuietButton(u"More"_s, block);
            m_more->setFont(Typeface::sized(12, QFont::Medium));
            m_more->setColours(Palette::Name::faint, Palette::Name::dim);
            m_more->setToolTip(u"Show all of "_s + shelf.name);
            connect(m_more, &QAbstractButton::clicked, this, [panel, scope = shelf.name] {
                if (panel) panel->setScope(scope);
            });
            column->addSpacing(Metrics::scaled(3));
            auto* line = new QHBoxLayout;
            line->setContentsMargins(Metrics::scaled(30), 0, 0, 0);
            line->addWidget(m_more, 0, Qt::AlignLeft);
            column->addLayout(line);
        }
        entries.push_back(block);
    }
    if (entries.empty()) {
        const QString text = searching ? u"No matching "_s + kind + u'.'
                             : state.postsShow() == PanelState::PostsShow::drafts
                                 ? u"No drafts."_s
                                 : u"No "_s + kind + u'.';
        m_note = new QLabel(text);
        m_note->setFont(Typeface::sized(12));
        QPalette colours = m_note->palette();
        colours.setColor(QPalette::WindowText, Palette::faint(Look::of(palette(), false)));
        m_note->setPalette(colours);
        entries.push_back(m_note);
    }
    auto* card = new GroupCard({name}, nullptr, std::move(entries), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace quorlen
