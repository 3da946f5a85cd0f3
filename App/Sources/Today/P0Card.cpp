#include "Today/P0Card.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "TaskRows/LineWindow.h"
#include "TaskRows/NextTurn.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/RowMatch.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksSelection.h"
#include "Tasks/TasksState.h"
#include "Today/LeadText.h"
#include "Today/UrgentTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace quorlen {

namespace {

const QString kCardID = QStringLiteral("p0card");

class Dot final : public QWidget {
public:
    explicit Dot(QWidget* parent) : QWidget(parent) { setFixedSize(5, 5); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(chromeColor(*this, Palette::Name::terracotta));
        painter.drawEllipse(QRectF(rect()));
    }
};

}  // namespace

P0Card::P0Card(std::shared_ptr<const TaskList> list, std::optional<TasksRow> selection,
               TasksHandle tasks, FocusViews views, QWidget* parent)
    : QWidget(parent),
      m_list(std::move(list)),
      m_selection(std::move(selection)),
      m_tasks(tasks),
      m_views(std::move(views))
{
    // The card places its parts itself, at the tops it found for them: only the rows near the
    // view have widgets, the others are room of their height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setContentsMargins(Metrics::scaled(8), Metrics::cardPadding(), Metrics::scaled(8),
                       Metrics::cardPadding());

    m_header = new QWidget(this);
    auto* head = new QHBoxLayout(m_header);
    head->setContentsMargins(Metrics::scaled(30), 0, 0, Metrics::scaled(4));
    head->setSpacing(Metrics::scaled(6));
    head->addWidget(new Dot(m_header), 0, Qt::AlignVCenter);
    QLabel* title =
        LeadText::label(QStringLiteral("P0"), 11, QFont::Bold, Palette::Name::terracotta, m_header);
    QFont font = title->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    title->setFont(font);
    head->addWidget(title, 0, Qt::AlignVCenter);
    head->addStretch(1);
    m_header->setAccessibleName(QStringLiteral("#p0 tasks"));

    const QString group = TaskList::p0GroupID();
    if (m_views.p0Row)
        for (const IndexedItem& item : m_list->p0) {
            m_rows.push_back(nullptr);
            m_rowKeys.push_back(
                TasksRow{group, RootPath{item.root, item.item.path}, item.item.line});
            m_items.push_back(&item);
        }
    m_heights.assign(m_rows.size(), 0);
    // Made in a column not laid out yet, the card starts as wide as the column rather than at a
    // new widget's default, so the rows it makes now are not measured again at another width.
    if (parent) resize(parent->width(), height());
    m_window = new LineWindow(*this, [this] { fit(); });
    followQuestion();
    fit();
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, &P0Card::followQuestion);
    // The page draws the selection moving through its group lines without building the card
    // again: the card's own rows follow it here.
    connect(&m_tasks.state(), &TasksState::selectionChanged, this, &P0Card::followSelection);
}

bool P0Card::setList(std::shared_ptr<const TaskList> list)
{
    if (!list) return false;
    if (list == m_list) {
        dropStage();
        return true;
    }
    const bool same = sameRows(*list);
    // Where each newer row stood before, found once for the steps and the list taken.
    std::vector<qsizetype> from;
    if (!same && m_views.p0Row) from = RowMatch::match(m_rowKeys, list->p0);
    if (!same && staged(list, from)) return true;
    const auto shown = m_tasks.state().shownState().wrapped(list);
    if (same) {
        dropStage();
        // The usual newer build: the same #p0 rows, so only the made ones look at it.
        const std::optional<TasksRow> selection = m_tasks.state().selecting().selection(*list);
        for (size_t at = 0; at < m_rows.size(); ++at) {
            m_items[at] = &list->p0[at];
            auto* row = qobject_cast<TaskRow*>(m_rows[at]);
            if (row && row->setShown(shown)) {
                row->setSelected(selection == m_rowKeys[at]);
            } else if (m_rows[at]) {
                m_rows[at]->hide();
                m_rows[at]->deleteLater();
                m_rows[at] = nullptr;
            }
        }
        m_list = std::move(list);
        m_selection = selection;
        fit();
        return true;
    }
    // The rows made while it was taken in steps are taken below; the others go after.
    m_stage.reset();
    const QString group = TaskList::p0GroupID();
    std::vector<QWidget*> rows;
    std::vector<TasksRow> keys;
    std::vector<const IndexedItem*> items;
    std::vector<int> heights;
    std::vector<bool> kept(m_rows.size(), false);
    const std::optional<TasksRow> selection = m_tasks.state().selecting().selection(*list);
    const size_t count = m_views.p0Row ? list->p0.size() : 0;
    const QHash<qsizetype, TasksRow> prepared = preparedIn(*list);
    rows.reserve(count);
    keys.reserve(count);
    items.reserve(count);
    heights.reserve(count);
    for (size_t index = 0; index < count; ++index) {
        const IndexedItem& item = list->p0[index];
        const qsizetype at = from[index];
        // The row drawn for the key before keeps its room until it is drawn again, and its
        // key, which is the newer row's own.
        const TasksRow key =
            at >= 0 ? m_rowKeys[size_t(at)]
                    : TasksRow{group, RootPath{item.root, item.item.path}, item.item.line};
        QWidget* row = nullptr;
        int height = 0;
        if (at >= 0) {
            // One whose item is the same takes the new list in place.
            height = m_heights[size_t(at)];
            auto* was = qobject_cast<TaskRow*>(m_rows[size_t(at)]);
            if (was && was->item() == item && was->setShown(shown)) {
                was->setSelected(selection == key);
                kept[size_t(at)] = true;
                row = was;
            }
        }
        const auto madeFor = row ? prepared.cend() : prepared.constFind(qsizetype(index));
        if (const auto ready =
                madeFor == prepared.cend() ? m_prepared.end() : m_prepared.find(*madeFor);
            ready != m_prepared.end()) {
            // Made while the list was taken in steps: kept when it draws the same item.
            auto* made = qobject_cast<TaskRow*>(ready->row.data());
            if (made && ready->item == item && made->setShown(shown)) {
                made->setSelected(selection == key);
                row = made;
                height = ready->height;
            }
            if (!row && ready->row) ready->row->deleteLater();
            m_prepared.erase(ready);
        }
        heights.push_back(height);
        // A row not kept is made again once it is in the window.
        rows.push_back(row);
        keys.push_back(key);
        items.push_back(&item);
    }
    for (size_t at = 0; at < m_rows.size(); ++at)
        if (!kept[at] && m_rows[at]) {
            m_rows[at]->hide();
            m_rows[at]->deleteLater();
        }
    dropStage();
    m_rows = std::move(rows);
    m_rowKeys = std::move(keys);
    m_items = std::move(items);
    m_heights = std::move(heights);
    m_heightSum = 0;
    m_heightCount = 0;
    for (int height : m_heights)
        if (height != 0) {
            m_heightSum += height;
            ++m_heightCount;
        }
    m_list = std::move(list);
    m_selection = selection;
    fit();
    return true;
}

bool P0Card::sameRows(const TaskList& list) const
{
    if (!m_views.p0Row || list.p0.size() != m_items.size()) return false;
    // Newer builds of a page share the card's rows: nothing to compare.
    if (m_list && list.p0.sharesWith(m_list->p0)) return true;
    // The rows stand where they stood, and those with a widget draw the same items: a row
    // without one is only room, kept by its key whatever its item is now.
    for (size_t at = 0; at < m_items.size(); ++at)
        if (!RowMatch::same(m_rowKeys[at], list.p0[at]) ||
            (m_rows[at] && !(*m_items[at] == list.p0[at])))
            return false;
    return true;
}

qsizetype P0Card::made() const
{
    return std::ranges::count_if(m_rows, [](const QWidget* row) { return row != nullptr; });
}

int P0Card::heightOf(const QWidget& row, int width)
{
    // As the column lays it out, whether it shows yet or not.
    const int height =
        row.hasHeightForWidth() ? row.heightForWidth(width) : row.sizeHint().height();
    return std::clamp(height, row.minimumHeight(),
                      std::max(row.minimumHeight(), row.maximumHeight()));
}

int P0Card::rowHeight(qsizetype at, int width)
{
    int& known = m_heights[size_t(at)];
    if (QWidget* row = m_rows[size_t(at)]) {
        const int height = heightOf(*row, width);
        if (known != 0) {
            m_heightSum -= known;
            --m_heightCount;
        }
        known = std::max(1, height);
        m_heightSum += known;
        ++m_heightCount;
        return known;
    }
    if (known != 0) return known;
    // A row not drawn yet stands as high as the drawn ones do on average.
    return m_heightCount != 0 ? int(m_heightSum / m_heightCount) : 32;
}

void P0Card::fit()
{
    if (m_fitting) return;
    m_fitting = true;
    if (width() != m_measuredWidth) {
        std::ranges::fill(m_heights, 0);
        m_heightSum = 0;
        m_heightCount = 0;
        m_measuredWidth = width();
    }
    const QMargins margins = contentsMargins();
    const int inner = std::max(0, width() - margins.left() - margins.right());
    const int spacing = Metrics::textLineSpacing();
    const qsizetype count = qsizetype(m_rows.size());
    const int headerHeight = m_header->sizeHint().height();
    const int placementHeight = m_placement ? m_placement->sizeHint().height() : 0;
    // Each row's top in the card, with the room after it up to the next one's.
    std::vector<int> tops(size_t(count) + 1, 0);
    const auto measure = [&] {
        int top = margins.top() + headerHeight + spacing;
        if (m_placement) top += placementHeight + spacing;
        for (qsizetype at = 0; at < count; ++at) {
            tops[size_t(at)] = top;
            top += rowHeight(at, inner) + spacing;
        }
        tops[size_t(count)] = top;
    };
    const auto window = [&]() -> std::pair<qsizetype, qsizetype> {
        const auto span = m_window ? m_window->span() : std::nullopt;
        return span ? LineWindow::lines(tops, *span) : std::pair<qsizetype, qsizetype>{0, count};
    };
    // A row out of the window that holds the keyboard focus stays.
    const auto holds = [](const QWidget* row) {
        const QWidget* focused = QApplication::focusWidget();
        return row && focused && (row == focused || row->isAncestorOf(focused));
    };
    const auto seen = [&]() -> std::pair<qsizetype, qsizetype> {
        const auto shown = m_window ? m_window->shown() : std::nullopt;
        return shown ? LineWindow::lines(tops, *shown) : std::pair<qsizetype, qsizetype>{0, count};
    };
    const auto make = [&](qsizetype at) {
        if (m_rows[size_t(at)] || !m_views.p0Row) return false;
        QWidget* row =
            m_views.p0Row(m_list, *m_items[size_t(at)], m_selection == m_rowKeys[size_t(at)]);
        if (!row) row = new QWidget;
        row->setParent(this);
        m_rows[size_t(at)] = row;
        return true;
    };
    measure();
    auto [first, last] = window();
    auto [seenFirst, seenLast] = seen();
    // The rows on screen are made now; those of the half screens around them a few a turn
    // after, so a screenful of new rows does not hold the interface thread for twice as many.
    // A card put away with its page (left for another tab) that the selection scrolls makes
    // even those a few a turn, from the top of its screen: nobody sees them until it shows.
    const bool away = m_shown && !isVisible();
    for (int pass = 0; pass < 2 && !away; ++pass) {
        bool madeAny = false;
        for (qsizetype at = seenFirst; at < seenLast; ++at) madeAny = make(at) || madeAny;
        if (!madeAny) break;
        measure();
        std::tie(first, last) = window();
        std::tie(seenFirst, seenLast) = seen();
    }
    if (m_ahead > 0) {
        // Nearest the view first: below it, then above it.
        qsizetype left = m_ahead;
        for (qsizetype at = away ? seenFirst : seenLast; at < last && left > 0; ++at)
            if (make(at)) --left;
        for (qsizetype at = std::min(seenFirst, last) - 1; at >= first && left > 0; --at)
            if (make(at)) --left;
        if (left != m_ahead) {
            measure();
            std::tie(first, last) = window();
        }
    }
    place(m_header, QRect(margins.left(), margins.top(), inner, headerHeight));
    if (m_placement)
        place(m_placement, QRect(margins.left(), margins.top() + headerHeight + spacing, inner,
                                 placementHeight));
    for (qsizetype at = 0; at < count; ++at) {
        QWidget*& row = m_rows[size_t(at)];
        if (!row) continue;
        if ((at < first || at >= last) && !holds(row)) {
            row->hide();
            row->deleteLater();
            row = nullptr;
            continue;
        }
        place(row, QRect(margins.left(), tops[size_t(at)], inner,
                         tops[size_t(at) + 1] - tops[size_t(at)] - spacing));
    }
    // The spacing follows each part but the last.
    const int height = tops[size_t(count)] - spacing + margins.bottom();
    if (height != m_height) {
        m_height = height;
        updateGeometry();
        // A card standing as a window of its own is at least as high as its rows.
        if (isWindow()) setMinimumHeight(height);
    }
    m_tops = std::move(tops);
    m_fitting = false;
    if (m_views.p0Row && std::any_of(m_rows.begin() + first, m_rows.begin() + last,
                                     [](const QWidget* row) { return !row; }))
        makeAheadLater();
}

void P0Card::makeAheadLater()
{
    onNextTurn(this, m_aheadQueued, [this] {
        m_ahead = aheadAtOnce;
        fit();
        m_ahead = 0;
    });
}

void P0Card::place(QWidget* part, const QRect& at)
{
    if (part->geometry() != at) part->setGeometry(at);
    if (part->isHidden()) part->show();
}

QSize P0Card::sizeHint() const
{
    // As wide as it is laid out: asked for its size, the card does not narrow itself and have
    // every row measured again at another width.
    return {width(), m_height};
}

QSize P0Card::minimumSizeHint() const
{
    return sizeHint();
}

bool P0Card::event(QEvent* event)
{
    // Shown again, the rows on screen that were left while it was put away are made.
    if (event->type() == QEvent::Show) {
        m_shown = true;
        fit();
    }
    // A row asks for another height: the window is found again with it.
    if (event->type() == QEvent::LayoutRequest) fit();
    return QWidget::event(event);
}

void P0Card::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

void P0Card::followSelection()
{
    const std::optional<TasksRow> now = m_tasks.state().selecting().selection(*m_list);
    if (now == m_selection) return;
    m_selection = now;
    for (size_t at = 0; at < m_rows.size(); ++at)
        if (auto* row = qobject_cast<TaskRow*>(m_rows[at]))
            row->setSelected(m_selection == m_rowKeys[at]);
    if (!m_selection || !m_window) return;
    const auto found = std::ranges::find(m_rowKeys, *m_selection);
    if (found == m_rowKeys.end()) return;
    const size_t at = size_t(found - m_rowKeys.begin());
    // A row far from the view is made once the view comes near it, and measured then: its
    // place is asked again until the scroll that shows it moves nothing more.
    for (int tries = 0; tries < 4 && at + 1 < m_tops.size(); ++tries)
        if (!m_window->reveal(m_tops[at], m_tops[at + 1] - Metrics::textLineSpacing())) break;
}

void P0Card::followQuestion()
{
    const auto& question = m_tasks.state().focusQueue().confirmingBlock();
    const bool asks = question && question->section == kCardID;
    if (!asks && m_placement) {
        m_placement->hide();
        m_placement->deleteLater();
        m_placement = nullptr;
    } else if (asks && !m_placement && m_views.blockPlacement) {
        QWidget* made = m_views.blockPlacement(*question);
        if (!made) return;
        m_placement = new QWidget(this);
        auto* row = new QHBoxLayout(m_placement);
        row->setContentsMargins(Metrics::scaled(26), 0, 0, 0);
        made->setParent(m_placement);
        row->addWidget(made);
    }
    // The rows below it move.
    fit();
}

std::unique_ptr<QMenu> P0Card::menu()
{
    auto made = std::make_unique<QMenu>();
    const bool kept = m_tasks.state().focusQueue().kept().p0s;
    made->addAction(UrgentTexts::p0MenuTitle(m_tasks.state().focusQueue().kept()), this,
                    [this, kept] {
                        if (kept)
                            m_tasks.intents().unfocusP0s();
                        else
                            m_tasks.intents().focusBlock(TasksBlock::p0s(), kCardID, m_list->focus);
                    });
    return made;
}

void P0Card::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    PopupMenu::show(menu(), event->globalPos());
}

void P0Card::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chromeColor(*this, Palette::Name::surface));
    // A long card is far taller than the part painted: its shape is cut short well outside that
    // part, where a cut corner is not seen, so only the rows painted are filled.
    QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal reach = 2 * Metrics::cardRadius() + 2;
    bounds.setTop(std::max(bounds.top(), event->rect().top() - reach));
    bounds.setBottom(std::min(bounds.bottom(), event->rect().bottom() + 1 + reach));
    painter.drawRoundedRect(bounds, Metrics::cardRadius(), Metrics::cardRadius());
    QColor border = chromeColor(*this, Palette::Name::terracotta);
    border.setAlphaF(0.45f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds, Metrics::cardRadius(), Metrics::cardRadius());
}

}  // namespace quorlen
