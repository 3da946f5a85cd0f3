/*
 * Draws the copies as tiles on one card, but makes widgets only for those near the part in view,
 * the open one and the one the keyboard holds. The other rows exist as heights alone, measured
 * from their headline and cached by copy id. sync takes over the model's rows, while
 * setVisibleRange and keep change which tiles are needed; all of them end in arrange, which
 * measures, makes or drops tiles and places them. The owner has to call sync after filling the
 * model and report each scroll.
 */
#include "Clipboard/ClipboardViewList.h"

#include "Clipboard/ClipboardNotes.h"
#include "Clipboard/ClipboardViewModel.h"
#include "Clipboard/WaitingRow.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

ClipboardViewList::ClipboardViewList(ClipboardViewModel& model, ClipboardController& clipboard,
                                     ClipRow::Context context, std::function<void()> read,
                                     QObject* keys, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_clipboard(clipboard),
      m_context(std::move(context)),
      m_read(std::move(read)),
      m_keys(keys)
{
    setObjectName(u"clipList"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height follows from the width, so the surrounding layout asks heightForWidth and gives
    // the list just the sum of its rows.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A copy whose headline changed is measured again.
    connect(&m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int row = from.row(); row <= to.row(); ++row)
                    if (const ClipboardEntry* copy = m_model.copy(row)) m_measured.remove(copy->id);
            });
    sync();
}

void ClipboardViewList::setVisibleRange(int top, int bottom)
{
    // This is called on every scroll and refresh, so an unchanged range must not cost a new
    // arrangement.
    if (top == m_top && bottom == m_bottom) return;
    m_top = top;
    m_bottom = bottom;
    arrange();
}

void ClipboardViewList::keep(std::optional<QUuid> id)
{
    if (m_kept == id) return;
    m_kept = id;
    arrange();
}

void ClipboardViewList::sync()
{
    const auto& waiting = m_model.waiting();
    if (waiting && !m_waitingRow) {
        m_waitingRow = new WaitingRow(*waiting, m_read, this);
        m_waitingRow->show();
    } else if (waiting) {
        m_waitingRow->setWaiting(*waiting);
    } else if (m_waitingRow) {
        m_waitingRow->hide();
        m_waitingRow->deleteLater();
        m_waitingRow = nullptr;
    }
    QSet<QUuid> listed;
    // The tiles take their copies first; the list is placed once after them.
    m_arranging = true;
    for (const ClipboardEntry& copy : m_model.copies()) {
        listed.insert(copy.id);
        if (const auto found = m_tiles.constFind(copy.id); found != m_tiles.cend() && *found)
            (*found)->setEntry(copy);
    }
    m_arranging = false;
    dropTilesOutside(listed);
    for (auto it = m_measured.begin(); it != m_measured.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_measured.erase(it);
    arrange();
}

ClipRow* ClipboardViewList::tile(const QUuid& id) const
{
    return m_tiles.value(id);
}

std::vector<ClipRow*> ClipboardViewList::tiles() const
{
    std::vector<ClipRow*> made;
    for (const ClipboardEntry& copy : m_model.copies())
        if (ClipRow* row = m_tiles.value(copy.id)) made.push_back(row);
    return made;
}

// A made tile answers for its own height, open or closed. A copy without one is measured as
// closed, and the result is kept for one width per copy: cached at 300, it is worked out again
// when asked for 320.
int ClipboardViewList::rowHeight(qsizetype row, int width) const
{
    const auto& line = m_model.rows()[row];
    if (line.waiting) return m_waitingRow ? m_waitingRow->heightForWidth(width) : 0;
    if (ClipRow* made = m_tiles.value(line.id)) return made->heightForWidth(width);
    Measure& measured = m_measured[line.id];
    if (measured.width != width) {
        measured.width = width;
        measured.height = ClipRow::closedHeight(line.headline, line.hasLine, width);
    }
    return measured.height;
}

// Walks the rows once and returns the full height; tops and dividers are filled only when given.
// Two rows 40 high with a divider between them put the second at kPadding + 41 and end at 2 *
// kPadding + 81. Dividers are appended, so the caller clears them first, while tops is reset here.
// The waiting row isn't counted in copyIndex.
int ClipboardViewList::measure(int width, std::vector<int>* tops,
                               std::vector<double>* dividers) const
{
    const int inner = std::max(0, width - 2 * kPadding);
    const bool waitingRow = m_model.waiting().has_value();
    int y = kPadding;
    qsizetype copyIndex = 0;
    const auto& rows = m_model.rows();
    if (tops) tops->assign(rows.size(), 0);
    for (qsizetype row = 0; row < qsizetype(rows.size()); ++row) {
        if (!rows[row].waiting) {
            if (ClipboardNotes::dividerBefore(copyIndex, waitingRow)) {
                if (dividers) dividers->push_back(y);
                y += 1;
            }
            ++copyIndex;
        }
        if (tops) (*tops)[row] = y;
        y += rowHeight(row, inner);
    }
    return y + kPadding;
}

int ClipboardViewList::heightForWidth(int width) const
{
    return measure(width, nullptr, nullptr);
}

QSize ClipboardViewList::sizeHint() const
{
    // Before the first layout there may be no width yet, so 320 stands in to give a usable height.
    const int w = width() > 0 ? width() : 320;
    return {w, heightForWidth(w)};
}

void ClipboardViewList::dropTilesOutside(const QSet<QUuid>& kept)
{
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        // An entry whose tile is already destroyed is erased too, otherwise realise would take the
        // copy as having one. Deletion is deferred because this can run inside a signal from one
        // of the tiles.
        if (kept.contains(it.key()) && *it) {
            ++it;
            continue;
        }
        if (*it) {
            (*it)->hide();
            (*it)->deleteLater();
        }
        it = m_tiles.erase(it);
    }
}

// Needs m_tops from a measure of the current rows. With 300 to 800 in view, a page is 500 and
// tiles are made down to 1300: a row starting at 1250 gets one, a row at 1400 doesn't.
void ClipboardViewList::realise()
{
    const int inner = std::max(0, width() - 2 * kPadding);
    // One page below the shown part is made ahead, so scrolling finds its tiles ready.
    const int page = std::max(0, m_bottom - m_top);
    const int from = m_top;
    const int to = m_bottom + page;
    const std::optional<QUuid> open = m_clipboard.expanded();
    QSet<QUuid> wanted;
    const auto& rows = m_model.rows();
    for (qsizetype row = 0; row < qsizetype(rows.size()); ++row) {
        if (rows[row].waiting) continue;
        const int top = m_tops[row];
        const int bottom = top + rowHeight(row, inner);
        const QUuid& id = rows[row].id;
        // The open copy needs its tile even out of view, as without it rowHeight would take the
        // closed height and shift the rows below.
        if ((bottom >= from && top <= to) || id == open || id == m_kept) wanted.insert(id);
    }
    dropTilesOutside(wanted);
    for (const ClipboardEntry& copy : m_model.copies()) {
        if (!wanted.contains(copy.id) || m_tiles.contains(copy.id)) continue;
        auto* made = new ClipRow(copy, m_clipboard, m_context, this);
        connect(made, &ClipRow::heightChanged, this, [this] {
            if (!m_arranging) arrange();
        });
        if (m_keys) made->installEventFilter(m_keys);
        m_tiles.insert(copy.id, made);
        made->show();
    }
}

void ClipboardViewList::arrange()
{
    if (m_arranging) return;
    m_arranging = true;
    m_dividers.clear();
    // The first pass uses cached heights where there is no tile, just to find which rows are in
    // view. If a new tile is 44 high where 40 was measured, the second pass moves the rows below
    // it by 4.
    measure(width(), &m_tops, nullptr);
    realise();
    // The tiles made now are measured as they are.
    m_dividers.clear();
    const int height = measure(width(), &m_tops, &m_dividers);
    const int inner = std::max(0, width() - 2 * kPadding);
    const auto& rows = m_model.rows();
    for (qsizetype row = 0; row < qsizetype(rows.size()); ++row) {
        QWidget* widget = rows[row].waiting ? static_cast<QWidget*>(m_waitingRow.data())
                                            : m_tiles.value(rows[row].id).data();
        if (widget) widget->setGeometry(kPadding, m_tops[row], inner, rowHeight(row, inner));
    }
    m_arranging = false;
    // The outer layout is told only of a changed height, so plain scrolling doesn't set off a new
    // layout.
    if (height != m_height) {
        m_height = height;
        updateGeometry();
    }
    update();
}

QRect ClipboardViewList::rowRect(qsizetype row) const
{
    if (row < 0 || row >= qsizetype(m_tops.size())) return {};
    const int inner = std::max(0, width() - 2 * kPadding);
    return {kPadding, m_tops[row], inner, rowHeight(row, inner)};
}

std::vector<QRectF> ClipboardViewList::dividers() const
{
    std::vector<QRectF> shown;
    // The height of 1 matches the one pixel that measure leaves for each divider.
    for (const double y : m_dividers)
        shown.emplace_back(kDividerInset + kPadding, y, width() - 2 * (kDividerInset + kPadding),
                           1);
    return shown;
}

void ClipboardViewList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Cached heights belong to the old width. Clearing them also drops what heightForWidth stored
    // while other widths were tried.
    m_measured.clear();
    arrange();
}

void ClipboardViewList::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const double radius = Metrics::cardRadius();
    // Half a pixel inward, the outline of width 1 falls on whole pixels and stays inside the
    // widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Palette::edge(look), 1));
    painter.setBrush(Palette::raised(look));
    painter.drawRoundedRect(card, radius, radius);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::edge(look));
    for (const QRectF& divider : dividers()) painter.drawRect(divider);
}

}  // namespace quorlen
