/*
 * Lays out the panel as a column of header, filter bar, catching-up line and one page slot, and
 * paints the rounded background behind them. Panel state changes lead to refresh(), which compares
 * the key of the wanted page with the one shown and swaps pages only when they differ. Library
 * signals go through statusArrived() and prepareArrived(), which build a page ahead before a later
 * refresh() shows it. Pages of the Today and Tasks tabs can be put away hidden and reused, one per
 * tab; other pages are deleted when left. The state, clock, timers and library are held by
 * reference and must outlive the view.
 */
#include "Panel/PanelView.h"

#include "Model/Library.h"
#include "Panel/CatchingUpLine.h"
#include "Panel/ChromeLook.h"
#include "Panel/FilterBar.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelHeader.h"
#include "Panel/PanelTopEdge.h"
#include "Panel/Typeface.h"
#include "TaskRows/PanelHeight.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The veil over the page while the library catches up: the panel's background at 38 %, so
// the page reads at 62 %, and every click ends here.
class Veil final : public QWidget {
public:
    explicit Veil(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor base = chromeColor(*this, Palette::Name::base);
        base.setAlphaF(0.38f);
        painter.fillRect(rect(), base);
    }
    // An ignored mouse event travels up to the parent widgets, so without accept() a press here
    // would reach PanelView::mousePressEvent and start moving the window.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

// The note of a scope the tab does not list, under the project's card.
QWidget* missingPage(const PanelState& state, const QString& name, bool catchingUp,
                     const PanelPages& pages, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::blockSpacing());
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    if (const auto project = state.cardProject(); project && pages.projectCard)
        if (QWidget* card = pages.projectCard(*project, page)) column->addWidget(card);
    // While the library catches up the note is left out. pageKey() differs between the two cases,
    // so the page is built again with the note once catching up ends.
    if (!catchingUp) {
        auto* note = new QLabel(PanelState::nothing(state.tab(), name), page);
        note->setObjectName(u"emptyNote"_s);
        note->setFont(Typeface::sized(12));
        QPalette colours = note->palette();
        colours.setColor(QPalette::WindowText, chromeColor(*parent, Palette::Name::faint));
        note->setPalette(colours);
        column->addWidget(note);
    }
    return page;
}

}  // namespace

PanelView::Status PanelView::Status::of(const Library& library)
{
    // The functions capture the library by reference and ask it at each call, so every refresh
    // sees current values; the library must outlive the status.
    return {[&library] { return library.catchingUp(); },
            [&library] { return library.snapshot() != nullptr; },
            [&library] { return library.granted(); }, LaunchWait::Source::of(library)};
}

PanelView::PanelView(PanelState& state, Status status, PanelPages pages, const Clock& clock,
                     TimerSource& timers, bool reduceMotion, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_status(std::move(status)),
      m_pages(std::move(pages)),
      m_clock(clock),
      m_timers(timers),
      m_reduceMotion(reduceMotion)
{
    // Lets the area outside the rounded outline stay transparent, since paintEvent fills only the
    // path.
    setAttribute(Qt::WA_TranslucentBackground);
    // Everything inside animates on the panel's timers, and sizes by its height.
    MotionEnvironment::set(this, m_timers, [reduce = reduceMotion] { return reduce; });
    PanelHeight::set(this, PanelHeight::standard);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::scaled(12), Metrics::scaled(14), Metrics::scaled(12), 0);
    column->setSpacing(Metrics::blockSpacing());
    m_header = new PanelHeader(state, false, m_pages.picker, this);
    column->addWidget(m_header);
    m_bar = new FilterBar(state, this);
    column->addWidget(m_bar);
    m_line = new CatchingUpLine(0, reduceMotion, this);
    column->addWidget(m_line);
    m_slot = new QWidget(this);
    auto* slotColumn = new QVBoxLayout(m_slot);
    slotColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the slot the height the other rows leave over.
    column->addWidget(m_slot, 1);

    // The colour stripe lies over the top edge and takes no clicks.
    m_stripe = PanelPages::make(m_pages.stripe, this);
    m_stripe->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_topEdge = new PanelTopEdge(this);

    connect(&state, &PanelState::barShownChanged, this, &PanelView::refresh);
    for (auto signal : {&PanelState::tabChanged, &PanelState::pickedChanged,
                        &PanelState::legacyPickChanged, &PanelState::focusDetailChanged,
                        &PanelState::todayShowChanged, &PanelState::postsShowChanged})
        connect(&state, signal, this, &PanelView::refresh);
    connect(&state, &PanelState::squareCornersChanged, this, qOverload<>(&QWidget::update));
    // Builds the first page, so it must come after the bar, the line and the slot exist.
    refresh();
}

void PanelView::watch(const Library& library)
{
    connect(&library, &Library::catchingUpChanged, this, &PanelView::statusArrived);
    connect(&library, &Library::snapshotChanged, this, &PanelView::statusArrived);
    connect(&library, &Library::grantedChanged, this, &PanelView::statusArrived);
}

void PanelView::statusChanged()
{
    refresh();
}

void PanelView::statusArrived()
{
    // Several library signals in one turn of the event loop lead to a single prepareArrived(). The
    // flag is cleared before that work starts, so a signal arriving during it queues another
    // round.
    if (m_arriving) return;
    m_arriving = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_arriving = false;
            prepareArrived();
        },
        Qt::QueuedConnection);
}

void PanelView::prepareArrived()
{
    const QString key = pageKey();
    const bool kept =
        std::ranges::any_of(m_kept, [&](const Kept& each) { return each.key == key && each.page; });
    // Nothing needs building when the wanted page is shown, kept or already made ahead; refresh()
    // then does the rest at once.
    if (key == m_pageKey || kept || (m_made && m_madeKey == key)) {
        refresh();
        return;
    }
    if (m_made) m_made->deleteLater();
    m_madeKey = key;
    m_made = makePage();
    // Building the page and showing it take separate turns of the event loop, so waiting input can
    // be handled in between. If that input changes the key, refresh() discards the page made here.
    QMetaObject::invokeMethod(this, &PanelView::refresh, Qt::QueuedConnection);
}

// Hands over the page made ahead and forgets it. When it was made for another key it is deleted
// and the result is null, which refresh() also uses simply to discard a stale page.
QWidget* PanelView::madePage(const QString& key)
{
    if (!m_made) return nullptr;
    QWidget* made = m_made;
    m_made = nullptr;
    if (m_madeKey == key) return made;
    made->deleteLater();
    return nullptr;
}

void PanelView::setClipboardDot(bool dot)
{
    m_header->setClipboardDot(dot);
}

void PanelView::setNotices(QWidget* notices)
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (notices->parentWidget() != this) notices->setParent(this);
    // Inserted at the slot's own index, which places the notices directly above the page. The cast
    // of the layout relies on the constructor having installed a QVBoxLayout.
    column->insertWidget(column->indexOf(m_slot), notices);
}

// Joins tab, scope and detail: Posts on scope "Garden" without a detail gives "posts|Garden|". A
// change in any of the three gives a different page.
QString PanelView::pageIdentity(const PanelState& state)
{
    return PanelState::toRaw(state.tab()) + u"|"_s + state.scope(state.tab()) + u"|"_s +
           state.focusDetail().value_or(QString());
}

// Must tell apart the cases makePage() chooses between, in the same order: launch wait, focus
// detail, missing scope, tab page. A new case in makePage() that leaves the key unchanged would
// not replace the page already shown.
QString PanelView::pageKey() const
{
    const bool catchingUp = m_status.catchingUp();
    if (catchingUp && !m_status.hasSnapshot()) return u"wait"_s;
    QString key = pageIdentity(m_state);
    if (!m_state.focusDetail() && m_state.pickMissing() && m_state.pickName())
        key += catchingUp ? u"|missing|catching"_s : u"|missing"_s;
    return key;
}

QWidget* PanelView::makePage()
{
    const bool catchingUp = m_status.catchingUp();
    if (catchingUp && !m_status.hasSnapshot())
        return new LaunchWait(m_status.wait, m_clock, m_timers, m_reduceMotion, m_slot);
    if (m_state.focusDetail()) return PanelPages::make(m_pages.focusDetail, m_slot);
    if (m_state.pickMissing())
        if (const auto name = m_state.pickName())
            return missingPage(m_state, *name, catchingUp, m_pages, m_slot);
    switch (m_state.tab()) {
        case PanelState::Tab::posts:
            return PanelPages::make(m_pages.posts, m_slot);
        case PanelState::Tab::clipboard:
            return PanelPages::make(m_pages.clipboard, m_slot);
        case PanelState::Tab::today:
        case PanelState::Tab::tasks:
            return PanelPages::make(m_pages.tasks, m_slot);
    }
    // Reached only by a number outside the enumerators; an empty widget keeps refresh() from using
    // a null page.
    return new QWidget(m_slot);
}

void PanelView::refresh()
{
    const bool catchingUp = m_status.catchingUp();
    m_bar->setVisible(m_state.barShown());
    m_line->setCount(m_status.granted());
    m_line->setVisible(catchingUp && m_status.hasSnapshot());

    const QString key = pageKey();
    // A page made ahead for what is no longer asked for goes.
    if (m_made && m_madeKey != key) madePage(key);
    if (key != m_pageKey || !m_page) {
        // Has to run before m_pageKey and m_keptTab change, because it files the old page under
        // them.
        putAwayPage();
        m_pageKey = key;
        QWidget* made = madePage(key);
        m_page = keptPage(key);
        // A kept page wins over one made ahead for the same key, as it still holds its view state.
        if (m_page && made) made->deleteLater();
        if (!m_page) {
            m_page = made ? made : makePage();
            // Only the list tabs' own pages are kept: they follow their inputs themselves and
            // do nothing while hidden.
            const bool list =
                m_state.tab() == PanelState::Tab::today || m_state.tab() == PanelState::Tab::tasks;
            // The keys of the launch wait and of a missing scope differ from the plain identity,
            // so those pages are not kept even on a list tab.
            const bool own = key == pageIdentity(m_state) && !m_state.focusDetail();
            // Going from scope A to scope B on Today first puts A's page away; making B's page
            // then drops it. Going from A to a focus detail and back finds A's page again, since a
            // detail page leaves the kept ones alone.
            m_keptTab = list && own ? std::optional(m_state.tab()) : std::nullopt;
            // A page kept for another scope of the tab is not shown again.
            if (m_keptTab) dropKept(*m_keptTab);
        }
        m_slot->layout()->addWidget(m_page);
        // Needed for both kinds of page: a kept one was hidden when put away, and a child made
        // under a visible parent stays hidden until shown.
        m_page->show();
    }
    // The veil stops the mouse; disabling the page also stops the keyboard.
    m_page->setEnabled(!catchingUp);
    if (catchingUp && !m_veil) {
        m_veil = new Veil(m_slot);
    } else if (!catchingUp && m_veil) {
        m_veil->deleteLater();
        // deleteLater() acts only once control is back in the event loop, so hiding removes the
        // veil from view now.
        m_veil->hide();
        m_veil = nullptr;
    }
    placePage();
}

void PanelView::putAwayPage()
{
    if (!m_page) return;
    m_slot->layout()->removeWidget(m_page);
    m_page->hide();
    if (!m_keptTab) {
        m_page->deleteLater();
        return;
    }
    // One page per tab: the one kept before for the same tab goes.
    dropKept(*m_keptTab);
    m_kept.push_back({*m_keptTab, m_pageKey, m_page});
    m_page = nullptr;
}

void PanelView::dropKept(PanelState::Tab tab)
{
    for (const Kept& kept : m_kept)
        if (kept.tab == tab && kept.page) kept.page->deleteLater();
    // Also clears out entries whose page is already gone, whichever tab they belong to.
    std::erase_if(m_kept, [&](const Kept& kept) { return kept.tab == tab || !kept.page; });
}

QWidget* PanelView::keptPage(const QString& key)
{
    const auto found = std::ranges::find_if(
        m_kept, [&](const Kept& kept) { return kept.key == key && kept.page; });
    if (found == m_kept.end()) return nullptr;
    QWidget* page = found->page;
    // Restores the tab along with the page, so putAwayPage() keeps it again when the user leaves.
    // The entry is removed from the list because the page is now the one shown.
    m_keptTab = found->tab;
    m_kept.erase(found);
    return page;
}

void PanelView::placePage()
{
    if (!m_veil) return;
    m_veil->setGeometry(m_slot->rect());
    // A page added to the slot later would lie above the veil, so refresh() ends by raising it
    // again.
    m_veil->raise();
    m_veil->show();
}

void PanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PanelHeight::set(this, height());
    m_stripe->setGeometry(0, 0, width(), 6);
    m_stripe->raise();
    m_topEdge->setGeometry(0, 0, width(), 14);
    // Raised after the stripe, so the 14-high drag handle lies on top of the 6-high stripe and
    // receives the presses.
    m_topEdge->raise();
    placePage();
}

QPainterPath PanelView::outline(double inset) const
{
    const DockedFrame::Corners square = m_state.squareCorners();
    const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The radius shrinks by the same inset as the rectangle, so both outlines keep the same corner
    // centres: a radius of 12 at inset 0.5 becomes 11.5. A square corner gets 0, and its two edges
    // simply meet.
    const auto radius = [inset](bool isSquare) {
        return isSquare ? 0.0 : Metrics::panelRadius() - inset;
    };
    const double tl = radius(square.topLeft), tr = radius(square.topRight);
    const double bl = radius(square.bottomLeft), br = radius(square.bottomRight);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    // Runs clockwise from the top edge. Qt counts angles counterclockwise from three o'clock, so
    // 90 with a sweep of -90 goes from the top of the corner's circle to its right side.
    p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}

void PanelView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Filled before the clip is set; otherwise the top six rows would stay without background.
    painter.fillPath(outline(0), chromeColor(*this, Palette::Name::base));
    // The outline stays clear of the 6-point stripe along the top edge.
    painter.setClipRect(QRectF(0, 6, width(), height()));
    painter.setPen(QPen(chromeColor(*this, Palette::Name::edge), 1));
    painter.setBrush(Qt::NoBrush);
    // A pen 1 wide centred 0.5 inside the edge covers 0 to 1, so the line is not cut off by the
    // widget's border.
    painter.drawPath(outline(0.5));
}

void PanelView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // Moves the window from presses that no child accepted. The handle is null until the native
    // window exists.
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

}  // namespace quorlen
