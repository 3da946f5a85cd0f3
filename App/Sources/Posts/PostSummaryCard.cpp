/*
 * Lays out the card as a column of title, preview note, fold line and, while open, a grid of
 * details. New fields, a new post, the controller's changed signal and a click on the fold line
 * all end in refresh(), which gathers the facts through given(), lets PostSummary word them and
 * updates the fold line in place. The grid is instead deleted and built anew, and only when the
 * card is open and its rows changed or no grid exists.
 */
#include "Posts/PostSummaryCard.h"

#include "Cards/LinkButton.h"
#include "Cards/PathLink.h"
#include "Model/Calendar.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Preview/PreviewDeck.h"
#include "Preview/PreviewNote.h"
#include "Projects/FoldChevron.h"
#include "Projects/ProgressBar.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kInset = 12;
constexpr int kGap = 8;
constexpr int kRadius = 12;
constexpr int kBarWidth = 60;
constexpr int kIndent = 20;
constexpr int kColumnGap = 10;
constexpr int kRowGap = 6;

// The parent must not be null, because its palette decides which shade of the colour is used.
// Plain text format keeps markup in a title or a field value from being interpreted.
QLabel* label(const QString& text, double size, Palette::Name colour, QWidget* parent,
              QFont::Weight weight = QFont::Normal)
{
    auto* made = new QLabel(text, parent);
    made->setTextFormat(Qt::PlainText);
    made->setFont(Typeface::sized(size, weight));
    QPalette colours = made->palette();
    colours.setColor(QPalette::WindowText,
                     Palette::color(colour, Look::of(parent->palette(), false)));
    made->setPalette(colours);
    return made;
}

// The fold line: it lights its chevron under the pointer and is one button for the keyboard.
class FoldLine final : public Clickable {
public:
    // The two references are the card's own m_chevron and m_summary, filled in here so that
    // refresh() can reach both widgets directly. The line owns them as child widgets.
    FoldLine(FoldChevron*& chevron, QLabel*& summary, QWidget* parent)
        : Clickable(parent, Form::view)
    {
        setObjectName(u"postSummaryFold"_s);
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(Metrics::scaled(kGap));
        chevron = m_chevron = new FoldChevron(12, 1.8, this);
        m_row->addWidget(chevron, 0, Qt::AlignVCenter);
        summary = label({}, 12, Palette::Name::text, this);
        summary->setObjectName(u"postSummaryText"_s);
        // Without this the label would take the mouse itself, and the line is meant to act as one
        // button.
        summary->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_row->addWidget(summary, 0, Qt::AlignVCenter);
        m_row->addStretch(1);
    }
    // The bar goes after the summary, before the stretch.
    void setBar(QWidget* bar)
    {
        // The chevron is item 0, the summary 1 and the stretch 2, so inserting at 2 pushes the
        // stretch to 3. A deleted bar leaves the layout, so the same index suits the next one.
        if (bar) m_row->insertWidget(2, bar, 0, Qt::AlignVCenter);
    }

protected:
    void hoverChanged() override { m_chevron->setLit(hovering()); }

private:
    QHBoxLayout* m_row = nullptr;
    FoldChevron* m_chevron = nullptr;
};

}  // namespace

PostSummaryCard::PostSummaryCard(Shown shown, PostsController& posts, FriendlyDate dates,
                                 std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent),
      m_shown(std::move(shown)),
      m_posts(posts),
      m_dates(std::move(dates)),
      m_now(std::move(now))
{
    setObjectName(u"postSummaryCard"_s);
    auto* column = new QVBoxLayout(this);
    const int inset = Metrics::scaled(kInset);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(Metrics::scaled(kGap));
    m_title = label(m_shown.post.title, 13, Palette::Name::text, this, QFont::DemiBold);
    m_title->setObjectName(u"postSummaryTitle"_s);
    m_title->setWordWrap(true);
    // A markdown site gets the bare title; other sites get the preview controls beside it.
    if (m_shown.site.system == SiteSystem::markdown) {
        column->addWidget(m_title);
    } else {
        // A preview started from a post's card opens that post's page.
        auto* head = new QHBoxLayout;
        head->setSpacing(Metrics::scaled(8));
        head->addWidget(m_title, 1);
        head->addWidget(new PreviewDeck(m_shown.site, m_posts, true, m_shown.post.pagePath,
                                        m_shown.panel, this),
                        0, Qt::AlignTop);
        column->addLayout(head);
    }
    column->addWidget(new PreviewNote(m_shown.site, m_posts, false, this));
    // Has to come before refresh(), which writes to the m_chevron and m_summary set by this
    // constructor call.
    auto* fold = new FoldLine(m_chevron, m_summary, this);
    m_fold = fold;
    column->addWidget(m_fold);
    connect(m_fold, &QAbstractButton::clicked, this, &PostSummaryCard::toggle);
    connect(&m_posts, &PostsController::changed, this, &PostSummaryCard::refresh);
    refresh();
}

PostSummary::Given PostSummaryCard::given() const
{
    // Only the task counts are asked of the controller on each call; the rest is what the page
    // last handed over. That is why the changed signal is enough to bring in new counts, while a
    // new post or outline needs setShown().
    PostSummary::Given made;
    made.post = m_shown.post;
    made.liveDraft = m_shown.liveDraft;
    made.counts = m_posts.taskCounts(m_shown.post);
    made.outline = m_shown.outline;
    made.live = m_shown.live;
    made.fields = m_shown.fields;
    return made;
}

void PostSummaryCard::setFields(std::vector<PostSummary::Field> fields)
{
    m_shown.fields = std::move(fields);
    refresh();
}

void PostSummaryCard::setShown(Shown shown)
{
    m_shown = std::move(shown);
    // The title is not among the things refresh() updates, so it is set here.
    m_title->setText(m_shown.post.title);
    refresh();
}

PostSummary::Field PostSummaryCard::field(const PostFields::Field& field)
{
    return PostSummary::Field{field.label, field.value};
}

void PostSummaryCard::refresh()
{
    const PostSummary::Given now = given();
    const QString text = PostSummary::summary(
        now, m_dates, m_now ? m_now() : QDateTime::currentDateTime(), m_dates.calendar);
    m_summary->setText(text);
    // The fold line is one button for assistive tools too, so it carries the summary's words as
    // its own name.
    m_fold->setAccessibleName(text);
    m_fold->setAccessibleDescription(m_open ? u"Folds the post's details"_s
                                            : u"Shows the post's details"_s);
    const std::optional<double> fraction = PostSummary::fraction(now.counts);
    // The test is whether there is a fraction, not whether it is above zero: 0 of 3 done keeps an
    // empty bar, while no tasks at all removes it. The bar is created with the first task and
    // afterwards only gets new values.
    if (fraction && !m_bar) {
        m_bar = new ProgressBar(*fraction, m_fold);
        m_bar->setObjectName(u"postSummaryBar"_s);
        m_bar->setMaximumWidth(Metrics::scaled(kBarWidth));
        m_bar->setMinimumWidth(Metrics::scaled(kBarWidth));
        // FoldLine is known only in this source, so the member has its base type. The cast holds
        // because the constructor puts nothing but a FoldLine in m_fold.
        static_cast<FoldLine*>(m_fold)->setBar(m_bar);
    } else if (fraction) {
        m_bar->setFraction(*fraction);
    } else if (m_bar) {
        delete m_bar;
        m_bar = nullptr;
    }
    m_chevron->setOpen(m_open);
    const std::vector<PostSummary::Row> rows = PostSummary::rows(now, m_dates, QLocale());
    // m_rows is kept up to date while folded, so on opening the rows may well be equal; the
    // missing grid is then what causes it to be built. While open, equal rows leave the grid
    // alone, so a changed signal does not discard text selected in a field. The site row's help
    // holds the address, so a new link alone counts as a change.
    if (m_open && (rows != m_rows || !m_details)) {
        m_rows = rows;
        makeDetails();
    }
    m_rows = rows;
}

void PostSummaryCard::toggle()
{
    m_open = !m_open;
    // Folding deletes the grid instead of hiding it. The pointer must be null before refresh()
    // runs, since that is what makes the next opening build a grid.
    if (!m_open) {
        delete m_details;
        m_details = nullptr;
    }
    refresh();
}

void PostSummaryCard::makeDetails()
{
    // On the first opening this is null, which delete accepts. Later it takes the old grid and its
    // child widgets out of the card's layout.
    delete m_details;
    m_details = new QWidget(this);
    m_details->setObjectName(u"postSummaryDetails"_s);
    auto* grid = new QGridLayout(m_details);
    grid->setContentsMargins(Metrics::scaled(kIndent), 0, 0, 0);
    grid->setHorizontalSpacing(Metrics::scaled(kColumnGap));
    grid->setVerticalSpacing(Metrics::scaled(kRowGap));
    grid->setColumnStretch(1, 1);
    int at = 0;
    for (const PostSummary::Row& row : PostSummary::rows(given(), m_dates, QLocale())) {
        QLabel* name = label(row.label, 11, Palette::Name::faint, m_details);
        name->setObjectName(u"postSummaryLabel"_s);
        QWidget* value = nullptr;
        using Kind = PostSummary::Row::Kind;
        switch (row.kind) {
            case Kind::site: {
                // PostSummary::rows() adds a site row only when a live address is present, so the
                // empty fallback is just a guard. The click handler keeps its own copy of the
                // address.
                const QUrl live = m_shown.live.value_or(QUrl());
                PostsController* posts = &m_posts;
                value = new LinkButton(
                    row.value, row.help, false, [posts, live] { posts->openLink(live); },
                    m_details);
                break;
            }
            case Kind::file: {
                const RootPath file = m_shown.post.file;
                PostsController* posts = &m_posts;
                value = new PathLink(
                    row.value, row.help, true,
                    [posts, file] {
                        // The file's location is looked up at the click, not when the grid is
                        // built; without one the click does nothing.
                        if (const auto url = posts->url(file)) posts->reveal(*url);
                    },
                    m_details);
                break;
            }
            case Kind::note: {
                QLabel* note = label(row.value, 12, Palette::Name::dim, m_details);
                QFont italic = note->font();
                italic.setItalic(true);
                note->setFont(italic);
                note->setWordWrap(true);
                value = note;
                break;
            }
            case Kind::field: {
                QLabel* field = label(row.value, 12, Palette::Name::text, m_details);
                field->setWordWrap(true);
                field->setTextInteractionFlags(Qt::TextSelectableByMouse);
                value = field;
                break;
            }
            // The switch has no default, and value is used right after it. A new kind needs a case
            // here that creates a widget, or value would still be null.
            case Kind::text:
            case Kind::counts:
                value = label(row.value, 12, Palette::Name::text, m_details);
                break;
        }
        value->setObjectName(u"postSummaryValue"_s);
        grid->addWidget(name, at, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(value, at, 1, Qt::AlignLeft | Qt::AlignTop);
        ++at;
    }
    // The card's layout is the QVBoxLayout made in the constructor, which the cast relies on.
    // Being added last puts the grid below the fold line.
    static_cast<QVBoxLayout*>(layout())->addWidget(m_details);
    // A child made after its parent is already on screen starts hidden.
    m_details->show();
}

void PostSummaryCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    // Only the rounded background is painted here; the child widgets draw themselves on top of it.
    shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(kRadius), Metrics::scaledF(kRadius));
    painter.fillPath(shape, Palette::raised(Look::of(palette(), false)));
}

}  // namespace quorlen
