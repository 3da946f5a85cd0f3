/*
 * Builds one project's card of written documents in a single pass of the constructor.
 * ShelfCard::plan decides the sections and the note for an empty shelf; this code turns each
 * section into a titled block of rows, puts a "More" link under the last one when the plan asks
 * for it, and wraps everything in a group card. Nothing is updated afterwards: PostsView makes a
 * new shelf when it rebuilds.
 */
#include "Posts/PostsViewShelf.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/DocRow.h"
#include "Posts/ShelfCard.h"
#include "Posts/ShelfName.h"
#include "Rows/GroupCard.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

PostsViewShelf::PostsViewShelf(const PostsController::Shelf& shelf, PostsController& posts,
                               PanelState& state, bool everything, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"shelfCard"_s);
    ShelfCard::Plan plan =
        ShelfCard::plan(shelf, state.postsShow(), state.query(), everything, posts.calendar());

    QPointer<PanelState> panel(&state);
    QPointer<PostsController> controller(&posts);
    // Shared by the name and the "More" link: both set the panel's scope to this project. The name
    // is copied because a click comes after the constructor, when the shelf reference may no
    // longer hold.
    const auto pick = [panel, scope = shelf.name] {
        if (panel) panel->setScope(scope);
    };
    m_name = new ShelfName(shelf.name, everything, pick, [controller, scope = shelf.name] {
        // The caller owns the menu it gets, or gets null once the controller is gone.
        return controller ? controller->projectMenu(scope) : std::unique_ptr<QMenu>();
    });
    auto* heading = new QWidget;
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->addWidget(m_name);
    headingRow->addStretch(1);

    std::vector<QWidget*> entries;
    for (ShelfCard::Section& section : plan.sections) {
        m_titles << section.title;
        ItemSection::Fields fields;
        fields.heading.title = section.title;
        // Only the last section can carry the link. Comparing addresses works because the loop
        // runs by reference; a copy would never match.
        const bool listed = plan.more && &section == &plan.sections.back();
        // This function refers to the local plan and moves each document out of it, so it has to
        // be called once and while the constructor still runs. m_rows is filled only when it is
        // called.
        fields.rows = [this, &section, &shelf, &posts, &state] {
            auto* made = new QWidget;
            auto* rows = new QVBoxLayout(made);
            rows->setContentsMargins(0, 0, 0, 0);
            rows->setSpacing(0);
            for (WrittenDoc& doc : section.docs) {
                auto* row =
                    new DocRow(std::move(doc), shelf, posts, section.withYear, state.query(), made);
                rows->addWidget(row);
                m_rows.push_back(row);
            }
            return made;
        };
        auto* made = new ItemSection(std::move(fields));
        // PostsView::jump() finds a shelf's section by this object name.
        if (!section.anchor.isEmpty()) made->setObjectName(section.anchor);
        if (!listed) {
            entries.push_back(made);
            continue;
        }
        // The list shows the first few: a link under them shows the project's whole shelf.
        auto* block = new QWidget;
        auto* column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(made);
        m_more = new QuietButton(u"More"_s, block);
        m_more->setObjectName(u"shelfMore"_s);
        m_more->setFont(Typeface::sized(12, QFont::Medium));
        m_more->setColours(Palette::Name::faint, Palette::Name::dim);
        m_more->setToolTip(u"Show all of "_s + shelf.name);
        m_more->setAccessibleName(u"More"_s);
        connect(m_more, &QAbstractButton::clicked, this, pick);
        column->addSpacing(Metrics::scaled(3));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(Metrics::scaled(30), 0, 0, 0);
        line->addWidget(m_more, 0, Qt::AlignLeft);
        column->addLayout(line);
        entries.push_back(block);
    }
    // m_note stays null when the plan has no text for an empty shelf.
    if (plan.empty) {
        m_note = new QLabel(*plan.empty);
        m_note->setObjectName(u"shelfEmpty"_s);
        m_note->setFont(Typeface::sized(12));
        QPalette colours = m_note->palette();
        colours.setColor(QPalette::WindowText, Palette::faint(Look::of(palette(), false)));
        m_note->setPalette(colours);
        entries.push_back(m_note);
    }
    auto* card = new GroupCard({heading}, nullptr, std::move(entries), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    // With a fixed vertical policy the card keeps the height of its size hint, and the page's
    // trailing stretch takes the spare space.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

}  // namespace quorlen
