/*
 * Draws the page of one focus as a scrolled column: a card, a foldable details box, the child
 * tasks and a button that ends the focus. Signals from the tasks' state and the library ask for a
 * rebuild, and the requests of one turn of the event loop end in a single build. That build
 * compares what each part would be made from with what it was last made from and puts an unchanged
 * part back as it is, so a part, its record and the pointers into it have to change together.
 * Clicks alter nothing on the page directly: they go out as intents or through the given views,
 * and the page follows when the state signals.
 */
#include "Today/FocusDetail.h"

#include "Model/Library.h"
#include "Model/SearchQuery.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/ItemMarker.h"
#include "Rows/ItemRow.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "Rows/TaggedTextParsed.h"
#include "Settings/DisplayPath.h"
#include "Snapshot/IndexSnapshot.h"
#include "Tasks/FocusSource.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"
#include "Today/FocusDetailText.h"
#include "Today/ProjectNextModel.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The width of a focus's box, kept as a gap when the focus has none.
int markWidth()
{
    return Metrics::scaled(18);
}

// The label column of the card: the box and the gap after it.
int indent()
{
    return markWidth() + Metrics::itemGap();
}

// The details' summary and rows start past the chevron drawn at their left.
int childIndent()
{
    return Metrics::scaled(20);
}

// Worked out from the widget's palette at each call. The painters here call it inside paintEvent,
// so a changed palette shows at the next paint.
Look lookOf(const QWidget& widget)
{
    return Look::of(widget.palette(), false);
}

// A rounded card: filled, and edged when an edge colour is given.
class RoundedBox final : public QWidget {
public:
    // Without an edge the width still insets the fill, so a plain box is made with a width of 0 to
    // fill its whole area.
    RoundedBox(std::optional<Palette::Name> edge, qreal edgeWidth, qreal edgeOpacity,
               QWidget* parent)
        : QWidget(parent), m_edge(edge), m_width(edgeWidth), m_opacity(edgeOpacity)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Look look = lookOf(*this);
        // A pen is centred on its path, so the box is drawn in by half the edge: a 1.5 wide edge
        // moves each side in by 0.75, and the outer half of the line is not cut off by the
        // widget's bounds.
        const QRectF box =
            QRectF(rect()).adjusted(m_width / 2, m_width / 2, -m_width / 2, -m_width / 2);
        QPainterPath path;
        path.addRoundedRect(box, Metrics::cardRadius(), Metrics::cardRadius());
        painter.fillPath(path, Palette::raised(look));
        if (m_edge) {
            QColor colour = Palette::color(*m_edge, look);
            // The opacity applies to the edge alone; the fill above is already painted.
            colour.setAlphaF(float(m_opacity));
            painter.setPen(QPen(colour, m_width));
            painter.drawPath(path);
        }
    }

private:
    std::optional<Palette::Name> m_edge;
    qreal m_width;
    qreal m_opacity;
};

// The progress of done over total, as a thin rounded bar.
void paintBar(QPainter& painter, const QRectF& bar, double fraction, Look look)
{
    QPainterPath track;
    track.addRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    // The whole track is painted first, so the part that is not done shows beside the filled part.
    painter.fillPath(track, Palette::edge(look));
    if (fraction <= 0) return;
    QPainterPath filled;
    QRectF part = bar;
    // Capped at the full track: a fraction of 0.25 fills 15 of a 60 wide bar, and anything above 1
    // fills all 60.
    part.setWidth(bar.width() * std::min(1.0, fraction));
    filled.addRoundedRect(part, bar.height() / 2, bar.height() / 2);
    painter.fillPath(filled, Palette::sage(look));
}

// A strip 12 high with a bar 4 high in its middle. The layout picks its width, between the minimum
// and the widest it was given.
class ProgressStrip final : public QWidget {
public:
    ProgressStrip(double fraction, int widest, QWidget* parent)
        : QWidget(parent), m_fraction(fraction)
    {
        setMaximumWidth(widest);
        // The smaller of the two keeps the minimum from passing the maximum: a widest of 60 gives
        // a minimum of 40, a widest of 30 would give 30.
        setMinimumWidth(std::min(widest, 40));
        setFixedHeight(12);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBar(painter, QRectF(0, 4, width(), 4), m_fraction, lookOf(*this));
    }

private:
    double m_fraction;
};

// The folded details' line: a chevron (right while folded, down while open), the summary and
// the progress. A click folds or unfolds the details.
class DetailsLine final : public Clickable {
public:
    // The open state is fixed for the life of the line. A click only calls the toggle; the page
    // then makes a new line once the state it builds from has changed.
    DetailsLine(const QString& summary, std::optional<double> fraction, bool open,
                std::function<void()> toggle, QWidget* parent)
        : Clickable(parent, Form::view), m_open(open), m_toggle(std::move(toggle))
    {
        setCursor(Qt::PointingHandCursor);
        // The press folds or shows at once.
        setActsOnPress(true);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (m_toggle) m_toggle();
        });
        // The text sits in a child label and not in the button itself, so the name has to be set
        // here for assistive tools to read it.
        setAccessibleName(summary);
        setAccessibleDescription(open ? u"Folds the focus's details"_s
                                      : u"Shows the focus's details"_s);
        auto* row = new QHBoxLayout(this);
        // The left margin is the room in which paintEvent draws the chevron; the layout knows
        // nothing of it.
        row->setContentsMargins(childIndent(), 0, 0, 0);
        row->setSpacing(Metrics::itemGap());
        m_summary = new QLabel(summary, this);
        m_summary->setFont(Typeface::sized(12));
        // The mouse passes through the label and the bar to the line, so the whole width acts as
        // one button.
        m_summary->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(m_summary);
        if (fraction) {
            auto* bar = new ProgressStrip(*fraction, 60, this);
            bar->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(bar, 1);
        }
        // With a bar, the bar has the stretch and grows up to its widest. Without one, this
        // stretch takes the spare width and keeps the summary at the left.
        row->addStretch(fraction ? 0 : 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const Look look = lookOf(*this);
        painter.setPen(QPen(hovering() ? Palette::text(look) : Palette::dim(look), 1.8,
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The open chevron runs from 2 to 10 across and the folded one from 4 to 8, both around
        // the same centre, so it does not jump when the details fold.
        const QPointF centre(6, height() / 2.0);
        QPainterPath chevron;
        if (m_open) {
            chevron.moveTo(centre + QPointF(-4, -2));
            chevron.lineTo(centre + QPointF(0, 2));
            chevron.lineTo(centre + QPointF(4, -2));
        } else {
            chevron.moveTo(centre + QPointF(-2, -4));
            chevron.lineTo(centre + QPointF(2, 0));
            chevron.lineTo(centre + QPointF(-2, 4));
        }
        painter.drawPath(chevron);
    }

private:
    bool m_open;
    std::function<void()> m_toggle;
    QLabel* m_summary = nullptr;
};

// A child row, outlined when it is the focus itself.
class OutlinedRow final : public QWidget {
public:
    // The layout takes the row over as a child of this widget. The margins leave room for the
    // outline and are there even without one, so outlined and plain rows line up.
    OutlinedRow(QWidget* row, bool outlined, QWidget* parent)
        : QWidget(parent), m_outlined(outlined)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(Metrics::scaled(2), Metrics::scaled(1), Metrics::scaled(2),
                                   Metrics::scaled(1));
        column->addWidget(row);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_outlined) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor edge = Palette::leaf(lookOf(*this));
        edge.setAlphaF(0.6f);
        painter.setPen(QPen(edge, 1));
        // Half a pixel inwards puts a pen 1 wide inside the widget's bounds, where it would
        // otherwise be cut in half.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Metrics::rowRadius(),
                                Metrics::rowRadius());
    }

private:
    bool m_outlined;
};

QLabel* label(const QString& text, double size, QFont::Weight weight, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setFont(Typeface::sized(size, weight));
    return made;
}

// Replaces only the role a QLabel draws its text with. The colour is worked out once, from the
// palette the label has at the call, so the label needs its parent by then to have inherited the
// right one.
void tint(QLabel& label, Palette::Name colour)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, Palette::color(colour, lookOf(label)));
    label.setPalette(palette);
}

}  // namespace

// Sets up the lasting frame of scroll area and column, then connects the signals, then builds once
// directly, so the page has its content when the constructor returns.
FocusDetail::FocusDetail(PanelState& state, TasksHandle tasks, const Clock& clock,
                         FriendlyDate dates, Views views, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_tasks(tasks),
      m_clock(clock),
      m_dates(std::move(dates)),
      m_views(std::move(views))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"focusDetailBody"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so long titles wrap and the page scrolls only
    // up and down.
    m_scroll->setWidgetResizable(true);
    // The page lies on the panel's own backdrop, as the Today and Tasks pages do.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar takes no room but still holds the scroll position, which build reads and restores.
    m_scroll->verticalScrollBar()->setStyleSheet(u"width: 0px"_s);
    outer->addWidget(m_scroll);
    m_content = new QWidget;
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(Metrics::rowInset(), Metrics::scaled(8), Metrics::rowInset(),
                                 Metrics::scaled(8));
    m_column->setSpacing(Metrics::blockSpacing());
    // Has to come before the fill is turned off below, because setWidget turns autoFillBackground
    // on. The scroll area owns the content from here, and the content is the parent of the page's
    // parts.
    m_scroll->setWidget(m_content);
    // The scroll area fills what it is given with the window colour; the page lies on the
    // panel's own backdrop instead.
    m_content->setAutoFillBackground(false);

    // One change of the state may raise several of these. They may all be connected to the same
    // slot because rebuild folds them into one build.
    for (const auto signal : {&TasksState::detailChanged, &TasksState::rowStateChanged,
                              &TasksState::listInputsChanged, &TasksState::selectionChanged})
        connect(&m_tasks.state(), signal, this, &FocusDetail::rebuild);
    connect(&m_tasks.state().library(), &Library::snapshotChanged, this, &FocusDetail::rebuild);
    rebuildNow();
}

FocusDetail::~FocusDetail() = default;

// Marks the page as out of date and builds it on the next turn of the event loop. Three signals in
// a row start one timer, since the later two find the mark set. The delay also lets the click or
// signal that caused the change return before its widgets are replaced.
void FocusDetail::rebuild()
{
    if (m_pending) return;
    m_pending = true;
    // The page is the timer's context, so nothing runs if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // A direct rebuildNow in the meantime has cleared the mark, and the timer then has nothing
        // left to do.
        if (m_pending) rebuildNow();
    });
}

void FocusDetail::rebuildNow()
{
    // Cleared before building, so that a signal raised during the build asks for another one and
    // is not swallowed.
    m_pending = false;
    build();
}

namespace {

// Lets go of a part the page no longer shows.
void letGo(QWidget*& part)
{
    // The part is hidden at once, as it is out of the column and would stay drawn at its old
    // place. It is deleted later because one of its own buttons may still be handling a click. The
    // pointer is cleared so that the caller sees that a new part is needed.
    if (!part) return;
    part->hide();
    part->deleteLater();
    part = nullptr;
}

}  // namespace

// Empties the column, then adds the parts again from top to bottom, making anew those that are
// absent or whose inputs differ. Each part is let go before its new record is stored and the new
// widget is made.
void FocusDetail::build()
{
    // Read first, since emptying and refilling the column may move the position.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The parts leave the column, not the page: those whose inputs are the same go back in.
    while (QLayoutItem* item = m_column->takeAt(0)) delete item;

    // Kept as a member because the context menu needs to know later which focus is on the page.
    m_shown = m_tasks.state().detail().detailFocus();
    // With no focus the parts go together with their records, and the pointers to widgets inside
    // those parts are cleared too, as they would otherwise point at deleted widgets. The note
    // stays over repeated builds until a focus is shown again.
    if (!m_shown) {
        for (QWidget** part : {&m_card, &m_meta, &m_children, &m_buttons}) letGo(*part);
        m_cardFrom.reset();
        m_metaFrom.reset();
        m_childrenFrom.reset();
        m_buttonsFrom.reset();
        m_detailsLine = m_rows = nullptr;
        m_refusal = nullptr;
        m_remove = m_fileLink = nullptr;
        m_rowTexts.clear();
        if (!m_note) {
            const QString text = u"This focus has ended."_s;
            m_note = m_views.emptyNote ? m_views.emptyNote(text, m_content)
                                       : label(text, 13, QFont::Normal, m_content);
        }
        m_column->addWidget(m_note);
    } else {
        letGo(m_note);
        const IndexedItem& item = *m_shown;
        const std::vector<IndexedItem> block = m_tasks.state().focusQueue().blockTasks(item);
        // Counts the status held by the block's own items, not the one the completion draws for
        // them.
        const auto done = qsizetype(std::ranges::count_if(
            block, [](const IndexedItem& task) { return task.item.status == ItemStatus::done; }));
        const auto total = qsizetype(block.size());
        // Identifies the focus wherever the page has to tell whether a question, a refusal or a
        // row belongs to it.
        const TaskListKey key = TaskList::key(item);

        // What makeCard reads from the state has to be in this record as well. A value left out
        // would leave the old card standing when that value changes.
        CardFrom card{item,
                      m_tasks.state().completion().drawn(item),
                      done,
                      total,
                      m_tasks.state().focusQueue().askingTickAll() == key,
                      std::nullopt};
        // The writer holds one refusal at a time, perhaps for another task; it counts for this
        // card only when the keys match.
        if (const auto& refusal = m_tasks.state().writer().refusal();
            refusal && refusal->key == key)
            card.refusal = refusal->text.message;
        if (!m_card || m_cardFrom != card) {
            letGo(m_card);
            // The refusal label was a child of the old card. It stays null unless makeCard finds a
            // refusal to show.
            m_refusal = nullptr;
            m_cardFrom = card;
            makeCard(item);
        }
        m_column->addWidget(m_card);

        MetaFrom meta{item, done, total, m_tasks.state().detail().detailMetaOpen(), {}};
        // The rows are gathered only while the details are open. Folded, a change in a row's text,
        // such as how long ago the focus began, does not remake the box.
        if (meta.open) meta.rows = metaRows(item, done, total);
        if (!m_meta || m_metaFrom != meta) {
            letGo(m_meta);
            m_detailsLine = m_rows = nullptr;
            m_fileLink = nullptr;
            m_rowTexts.clear();
            m_metaFrom = meta;
            m_meta = makeMeta(meta);
        }
        m_column->addWidget(m_meta);

        // A project's whole list is drawn anew; the sections of a focus's tasks are kept while
        // they and their tasks as drawn are the same.
        std::optional<ChildrenFrom> children;
        // For such a project the record stays empty, and the test further down then remakes the
        // children at each build.
        if (!(item.fileFocus && item.fileFocus->isProject() && item.project &&
              m_views.groupLines)) {
            // The sections are worked out at each build, even when the widget is kept. The tasks
            // as drawn are recorded beside them because a tick can change how a task is drawn
            // while the task itself stays equal.
            children = ChildrenFrom{item, childRows(item), {}};
            for (const ChildSection& section : children->sections)
                for (const IndexedItem& task : section.tasks)
                    children->drawn.push_back(m_tasks.state().completion().drawn(task));
        }
        if (!children || !m_children || m_childrenFrom != children) {
            letGo(m_children);
            m_childrenFrom = children;
            makeChildren(item);
        }
        // Still null when there were no sections to show; the next build then tries again.
        if (m_children) m_column->addWidget(m_children);

        // Compared by key alone, so the button survives a change in the focus's text or progress.
        if (!m_buttons || m_buttonsFrom != key) {
            letGo(m_buttons);
            m_remove = nullptr;
            m_buttonsFrom = key;
            m_buttons = makeButtons(item);
        }
        m_column->addWidget(m_buttons);
    }
    // Takes the spare height, so a short page keeps its parts at the top. The old stretch left
    // with the other layout items above.
    m_column->addStretch(1);
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Stacks the heading, the focus itself, the question about ticking the whole block and a refused
// write, the last two only when they concern this focus. Stores the card in m_card itself; build
// does not use the returned pointer.
QWidget* FocusDetail::makeCard(const IndexedItem& item)
{
    auto* card = new RoundedBox(Palette::Name::leaf, 1.5, 0.6, m_content);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::answerSpacing());

    QLabel* heading = label(u"FOCUS"_s, 11, QFont::DemiBold, card);
    tint(*heading, Palette::Name::leaf);
    // The same indent as the title beside the box, so the heading, the question and the refusal
    // share one left edge.
    heading->setContentsMargins(indent(), 0, 0, 0);
    column->addWidget(heading);

    // The closure holds a copy of the item, because the reference leads into m_shown, which the
    // next build replaces. The view may give nothing back, and the plain version below then takes
    // its place.
    QWidget* focus = m_views.slimFocus ? m_views.slimFocus(
                                             item, [this, item] { finish(item); }, card)
                                       : nullptr;
    if (!focus) {
        // Without the slim focus: the single task's own box and its title.
        focus = new QWidget(card);
        auto* row = new QHBoxLayout(focus);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(Metrics::itemGap());
        // Only a single task has a box to tick. A focus on a file or block gets a gap of the same
        // width, so its title starts at the same place.
        if (!item.fileFocus) {
            // The box shows the state as the completion draws it, while the click passes on the
            // item as it was given.
            const IndexedItem drawn = m_tasks.state().completion().drawn(item);
            auto* marker = new ItemMarker(
                drawn.item.kind, drawn.item.status == ItemStatus::done, std::nullopt,
                [this, item] { finish(item); }, focus);
            marker->setSubject(TaggedTextParsed::spoken(drawn.item.displayText()));
            row->addWidget(marker);
        } else {
            row->addSpacing(markWidth());
        }
        QLabel* title = label(item.fileFocus ? item.fileFocus->title : item.item.displayText(), 13,
                              QFont::Normal, focus);
        title->setWordWrap(true);
        row->addWidget(title, 1);
    }
    column->addWidget(focus);

    const TaskListKey key = TaskList::key(item);
    // Asked of the state once more, as in the card's record, so the question appears and goes with
    // that record. The view may still return nothing.
    if (m_views.tickAllAsk && m_tasks.state().focusQueue().askingTickAll() == key)
        if (QWidget* ask = m_views.tickAllAsk(item, card)) {
            ask->setContentsMargins(indent(), Metrics::answerSpacing(), 0, 0);
            column->addWidget(ask);
        }
    if (const auto& refusal = m_tasks.state().writer().refusal(); refusal && refusal->key == key) {
        m_refusal = label(refusal->text.message, 12, QFont::Normal, card);
        m_refusal->setWordWrap(true);
        m_refusal->setContentsMargins(indent(), 0, 0, 0);
        tint(*m_refusal, Palette::Name::terracotta);
        column->addWidget(m_refusal);
    }
    m_card = card;
    return card;
}

// Opens the focus's menu, but only for a click inside the card; the rest of the page has none.
void FocusDetail::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_shown || !m_card || !m_views.focusMenu) return;
    // The card lies inside the scrolled content, so the position is mapped through it; this takes
    // the scroll offset into account.
    const QPoint inCard = m_card->mapFrom(this, event->pos());
    if (!m_card->rect().contains(inCard)) return;
    // A copy, since m_shown may change or become empty while the menu is open.
    const IndexedItem item = *m_shown;
    // The page may be built again while the menu is open: the entries act only while it lasts.
    QPointer<FocusDetail> self(this);
    PopupMenu::show(m_views.focusMenu(
                        item,
                        [self, item] {
                            if (self) self->remove(item);
                        },
                        [self, item] {
                            if (self) self->finish(item);
                        }),
                    event->globalPos());
}

// Makes the details box from its record, so that what is drawn is what build compared. The rows
// are added only while it is open; folded, m_rows stays null.
QWidget* FocusDetail::makeMeta(const MetaFrom& from)
{
    auto* box = new RoundedBox(std::nullopt, 0, 0, m_content);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::scaled(8));
    const qsizetype done = from.done;
    const qsizetype total = from.total;
    // An empty block gives no fraction, which avoids a division by zero and leaves the bar out; 2
    // done of 5 gives 0.4. The toggle reads the open state at the click and asks for its opposite.
    m_detailsLine = new DetailsLine(
        FocusDetailText::metaSummary(from.item, done, total),
        total > 0 ? std::optional<double>(double(done) / double(total)) : std::nullopt, from.open,
        [this] { m_tasks.intents().setDetailMetaOpen(!m_tasks.state().detail().detailMetaOpen()); },
        box);
    column->addWidget(m_detailsLine);
    if (from.open) {
        m_rows = makeRows(from);
        m_rows->setContentsMargins(childIndent(), 0, 0, 0);
        column->addWidget(m_rows);
    }
    return box;
}

// Gathers the rows in the order they are shown, leaving out those that do not apply. They are
// plain values and not widgets, so build can compare them before making anything.
std::vector<FocusDetail::MetaRow> FocusDetail::metaRows(const IndexedItem& item, qsizetype done,
                                                        qsizetype total) const
{
    std::vector<MetaRow> rows;
    const bool p0 = item.fileFocus && item.fileFocus->p0s;
    const bool project = !p0 && item.fileFocus && item.fileFocus->isProject();
    const Library& library = m_tasks.state().library();

    // A #p0 focus has its tasks grouped by place in the sections below, so it gets neither a
    // single project nor a single file here.
    if (!p0) {
        const QString place = m_tasks.state().detail().placeName(item, nullptr);
        rows.push_back({u"Project"_s, place, MetaRow::Shape::text, std::nullopt});

        QString title;
        std::optional<QUrl> target;
        if (project) {
            if (item.project) {
                // Without a URL for the project's root the row falls back to the item's path and
                // has no target; its link then does nothing when clicked.
                const std::optional<QUrl> folder = library.url(item.project->root);
                title = folder ? DisplayPath::of(library.folder(*item.project)) : item.item.path;
                if (folder) target = m_tasks.state().detail().url(*item.project);
            } else {
                title = item.item.path;
            }
        } else {
            title = FocusSource::path(item) + u':' + QString::number(item.item.line + 1);
            target = m_tasks.state().detail().url(RootPath{item.root, item.item.path});
        }
        rows.push_back({u"File"_s, title, MetaRow::Shape::link, target});
    }
    // The row's bar divides by the total, so the row may exist only when there is at least one
    // task.
    if (total >= 1)
        rows.push_back({u"Tasks"_s,
                        QString::number(done) + u" of "_s + QString::number(total) + u" done"_s,
                        MetaRow::Shape::tally, std::nullopt});
    // The finished wording goes into the row, not the time, so a later build with another wording
    // differs from the record and remakes the box.
    if (const auto since = m_tasks.state().focusQueue().focusSince(item))
        rows.push_back({u"Since"_s, sinceText(*since), MetaRow::Shape::text, std::nullopt});
    // Both conditions are needed: makeRows uses the row's project and calls the preview view
    // without testing them again.
    if (item.project && m_views.previewDeck)
        rows.push_back(
            {u"Preview"_s, u"hugo server"_s, MetaRow::Shape::preview, std::nullopt, item.project});
    return rows;
}

// Lays the rows out in two columns, captions at the left and contents in the stretched column at
// the right. Also fills m_rowTexts, which build empties beforehand.
QWidget* FocusDetail::makeRows(const MetaFrom& from)
{
    auto* rows = new QWidget(m_content);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(Metrics::scaled(10));
    grid->setVerticalSpacing(Metrics::cardLineSpacing());
    grid->setColumnStretch(1, 1);
    QWidget* note = nullptr;
    for (const MetaRow& row : from.rows) {
        QWidget* content = nullptr;
        switch (row.shape) {
            case MetaRow::Shape::preview: {
                // Made without a parent, as its line is created only once there is a deck to hold.
                // With no deck the whole row is skipped, its caption and its entry in m_rowTexts
                // included.
                QWidget* deck = m_views.previewDeck(*row.project, nullptr);
                if (!deck) continue;
                auto* line = new QWidget(rows);
                auto* layout = new QHBoxLayout(line);
                layout->setContentsMargins(0, 0, 0, 0);
                layout->setSpacing(Metrics::scaled(8));
                QLabel* command = label(row.text, 11, QFont::Normal, line);
                QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
                // The system's fixed font comes with its own size; it is given the label's size to
                // fit the other small text.
                mono.setPointSizeF(command->font().pointSizeF());
                command->setFont(mono);
                tint(*command, Palette::Name::faint);
                layout->addWidget(command);
                deck->setParent(line);
                layout->addWidget(deck);
                layout->addStretch(1);
                content = line;
                // Held back until the loop is over, so that it goes below the last row and not
                // beside the deck.
                if (m_views.previewNote) note = m_views.previewNote(*row.project, rows);
                break;
            }
            case MetaRow::Shape::text:
                content = label(row.text, 12, QFont::Normal, rows);
                break;
            case MetaRow::Shape::link: {
                auto* link = new QuietButton(row.text, rows);
                link->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
                link->setToolTip(PlatformWording::showInFolder());
                // The target is copied into the closure, which outlives the row. A row without a
                // target still shows its link, but a click does nothing.
                connect(link, &QAbstractButton::clicked, this, [this, target = row.target] {
                    if (target && m_views.reveal) m_views.reveal(*target);
                });
                m_fileLink = link;
                content = link;
                break;
            }
            case MetaRow::Shape::tally: {
                auto* tally = new QWidget(rows);
                auto* line = new QHBoxLayout(tally);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(Metrics::itemGap());
                line->addWidget(label(row.text, 12, QFont::Normal, tally));
                line->addWidget(
                    new ProgressStrip(double(from.done) / double(from.total), 120, tally), 1);
                content = tally;
                break;
            }
        }
        // Asked of the grid for each row and not counted along, so a skipped preview leaves no
        // gap.
        const int at = grid->rowCount();
        QLabel* caption = label(row.name, 12, QFont::Normal, rows);
        tint(*caption, Palette::Name::dim);
        grid->addWidget(caption, at, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(content, at, 1, Qt::AlignLeft | Qt::AlignTop);
        m_rowTexts.emplace_back(row.name, row.text);
    }
    // Spans both columns, as it has no caption.
    if (note) grid->addWidget(note, grid->rowCount(), 0, 1, 2);
    return rows;
}

// Measured against the page's own clock, at the time of the build.
QString FocusDetail::sinceText(const QDateTime& since) const
{
    return FocusDetailText::sinceText(since, m_clock.now(), m_dates);
}

// Chooses what is listed: nothing before there is a snapshot, the siblings under the same heading
// for a single task, and the sections of the block for any other focus.
std::vector<FocusDetail::ChildSection> FocusDetail::childRows(const IndexedItem& item) const
{
    const auto snapshot = m_tasks.state().library().snapshot();
    if (!snapshot) return {};
    if (!item.fileFocus) return {FocusChildRows::ofTask(item, *snapshot)};
    // The completion's finished set keeps a task that was just ticked in the list for the moment,
    // where it would otherwise drop out at once.
    return FocusChildRows::ofBlock(item, m_tasks.state().focusQueue().blockTasks(item),
                                   m_tasks.state().completion().finished(),
                                   [this](const IndexedItem& task) {
                                       return m_tasks.state().detail().placeName(task, nullptr);
                                   });
}

// Shows a project's own list when there is one and falls back to the sections when the list is not
// available. It relies on build having cleared m_children, because with no sections it returns
// without setting it.
QWidget* FocusDetail::makeChildren(const IndexedItem& item)
{
    if (item.fileFocus && item.fileFocus->isProject() && item.project && m_views.groupLines) {
        // May come back empty, which is why the sections below also serve projects.
        const auto list =
            m_tasks.state().list(TaskList::Scope::of(*item.project), true, false, SearchQuery(),
                                 std::nullopt, std::nullopt, std::nullopt, false, m_clock.now());
        if (list) {
            const auto shown =
                m_tasks.state().shown(list, ProjectNextModel::focusDetailView(*item.project));
            m_children = m_views.groupLines(shown, *item.project, m_content);
            return m_children;
        }
    }
    const std::vector<ChildSection> sections = childRows(item);
    if (sections.empty()) return nullptr;
    m_children = makeSectionChildren(item, sections);
    return m_children;
}

// Makes a heading with the number of open tasks, followed by one section for each group. The rows
// carry their own copies of the tasks and send ticks and opens out as intents.
QWidget* FocusDetail::makeSectionChildren(const IndexedItem& item,
                                          const std::vector<ChildSection>& sections)
{
    auto* made = new QWidget(m_content);
    auto* column = new QVBoxLayout(made);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::cardLineSpacing());

    // Counts over all the sections and leaves out done tasks that are still listed: four rows with
    // one just finished read as 3 open.
    qsizetype open = 0;
    for (const ChildSection& section : sections)
        open += std::ranges::count_if(section.tasks, [](const IndexedItem& task) {
            return task.item.status != ItemStatus::done;
        });
    auto* heading = new QWidget(made);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(Metrics::itemGap());
    QLabel* title = label(item.fileFocus ? u"Tasks"_s : TaskList::sectionTitle(item, std::nullopt),
                          13, QFont::DemiBold, heading);
    headingRow->addWidget(title);
    QLabel* count = label(QString::number(open) + u" open"_s, 11, QFont::Normal, heading);
    tint(*count, Palette::Name::faint);
    headingRow->addWidget(count);
    headingRow->addStretch(1);
    column->addWidget(heading);

    const TaskListKey focusKey = TaskList::key(item);
    // Shared by headings and rows. It takes lines counted from 1: a section's line already is,
    // while a row adds 1 to its item's line.
    const auto open_ = [this](const RootPath& file, std::optional<qsizetype> line,
                              const std::optional<Anchor>& anchor) {
        m_tasks.intents().open(file, line, anchor);
    };
    for (const ChildSection& section : sections) {
        SectionHeading::Fields fields;
        fields.title = section.title;
        fields.source = section.source;
        fields.onOpenSource = [open_, file = section.file, line = section.line] {
            open_(file, line ? std::optional<qsizetype>(*line) : std::nullopt, std::nullopt);
        };
        // Copied for the closure below, since the sections belong to the caller and may be gone
        // when the rows are made.
        const std::vector<IndexedItem> tasks = section.tasks;
        // The section gets a function that makes its rows and not the rows themselves. The widget
        // is made without a parent and handed over to the section.
        auto* itemSection = new ItemSection(
            ItemSection::Fields{fields, std::nullopt,
                                [this, tasks, focusKey, open_]() -> QWidget* {
                                    auto* rows = new QWidget;
                                    auto* rowColumn = new QVBoxLayout(rows);
                                    rowColumn->setContentsMargins(0, 0, 0, 0);
                                    rowColumn->setSpacing(Metrics::textLineSpacing());
                                    for (const IndexedItem& task : tasks) {
                                        ItemRow::Options options;
                                        // Ticks without follow-up steps, unlike finish: ticking a
                                        // row here, even the focus's own, passes no request to
                                        // close the page.
                                        options.onToggle = [this, task] {
                                            m_tasks.intents().tickInPlace(task, {}, {});
                                        };
                                        options.onOpen = [open_, task] {
                                            open_(RootPath{task.root, task.item.path},
                                                  task.item.line + 1, task.item.anchor);
                                        };
                                        // Drawn as the completion has it when the rows are made. A
                                        // later change reaches the row because build records the
                                        // drawn tasks and remakes the children.
                                        auto* row = new ItemRow(
                                            m_tasks.state().completion().drawn(task).item, options);
                                        // Matched by key, so the focus is found among its siblings
                                        // even if its copy differs in other ways.
                                        rowColumn->addWidget(new OutlinedRow(
                                            row, TaskList::key(task) == focusKey, rows));
                                    }
                                    return rows;
                                }},
            made);
        column->addWidget(itemSection);
    }
    return made;
}

QWidget* FocusDetail::makeButtons(const IndexedItem& item)
{
    auto* row = new QWidget(m_content);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(Metrics::rowMargins());
    layout->addStretch(1);
    // The app's own bordered look, not the desktop's button on the panel's beige.
    QuietButton* button = QuietButton::bordered(u"Remove Focus"_s, row);
    button->setToolTip(u"End the focus; its tasks stay open"_s);
    // Holds a copy of the item, as the button outlives this call and m_shown may change under it.
    connect(button, &QAbstractButton::clicked, this, [this, item] { remove(item); });
    layout->addWidget(button);
    m_remove = button;
    return row;
}

// Only asks for the page to be closed; nothing is deleted here, so a caller may go on using the
// page afterwards.
void FocusDetail::closeDetail()
{
    m_tasks.intents().closeDetail();
}

// Ends the focus without ticking any task, then closes the page, which has nothing left to show.
void FocusDetail::remove(const IndexedItem& item)
{
    m_tasks.intents().unfocus(item);
    closeDetail();
}

// Ticks the focus's item in place and hands over two steps: the first does the finishing, the
// second closes the page. Both hold what they need by copy, as tickInPlace decides when they run.
void FocusDetail::finish(const IndexedItem& item)
{
    m_tasks.intents().tickInPlace(
        item,
        [this, item] {
            // Fetched when the step runs and not at the click, so the focus is finished against
            // the list as it is by then.
            const auto list = m_tasks.state().list(TaskList::Scope::all(), true, false,
                                                   SearchQuery(), std::nullopt, std::nullopt,
                                                   std::nullopt, false, m_clock.now());
            const TaskListKey key = TaskList::key(item);
            if (list)
                for (const IndexedItem& entry : list->queue)
                    if (TaskList::key(entry) == key) {
                        // The queue's own entry is passed on, not the copy from the click,
                        // together with the list it came from. The return keeps the item from
                        // being toggled as well.
                        m_tasks.intents().finishFocus(entry, *list);
                        return;
                    }
            // Reached when there is no list or the focus is not in its queue; the item is then
            // toggled like an ordinary task.
            m_tasks.intents().toggle(item);
        },
        [this] { closeDetail(); });
}

}  // namespace quorlen
