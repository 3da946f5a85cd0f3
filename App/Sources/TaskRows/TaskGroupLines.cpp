#include "TaskRows/TaskGroupLines.h"

#include "Panel/ChromeLook.h"
#include "Panel/FocusCarry.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelState.h"
#include "Panel/Tween.h"
#include "Panel/Typeface.h"
#include "TaskRows/CardSlice.h"
#include "TaskRows/ClosingLines.h"
#include "TaskRows/GroupHeader.h"
#include "TaskRows/GroupSectionLine.h"
#include "TaskRows/LineWindow.h"
#include "TaskRows/ListSpring.h"
#include "TaskRows/MoreLine.h"
#include "TaskRows/NextTurn.h"
#include "TaskRows/Reveal.h"
#include "TaskRows/RowActionsFactory.h"
#include "TaskRows/TaskRow.h"
#include "Tasks/ListQueries.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Case = TaskLines::Kind::Case;

// A one-point rule in the edge colour between parts of a card.
class EdgeRule final : public QWidget {
public:
    explicit EdgeRule(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), chromeColor(*this, Palette::Name::edge));
    }
};

// The clear one-point line after the last drawn line: once it is drawn, it is in view.
class EndMarker final : public QWidget {
public:
    EndMarker(std::function<void()> seen, QWidget* parent)
        : QWidget(parent), m_seen(std::move(seen))
    {
        setObjectName(u"endMarker"_s);
        setFixedHeight(1);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!visibleRegion().isEmpty() && m_seen) m_seen();
    }

private:
    std::function<void()> m_seen;
};

QWidget* padded(QWidget* content, QMargins insets)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(insets);
    layout->setSpacing(0);
    if (content) layout->addWidget(content);
    return box;
}

// Stacks widgets with no spacing; null ones are left out.
QWidget* stacked(std::initializer_list<QWidget*> parts)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QWidget* part : parts)
        if (part) layout->addWidget(part);
    return box;
}

// Around what a more line or the snoozed tasks draw under a rule of the card.
QMargins kFoldMargins()
{
    return {Metrics::rowInset(), Metrics::scaled(8), Metrics::rowInset(), Metrics::scaled(10)};
}

QString budgetTitle(const TaskList& list)
{
    const qsizetype groups = list.foldedGroups.size();
    return QString::number(list.foldedRows) + u" more in "_s + QString::number(groups) + u' ' +
           (groups == 1 ? u"project"_s : u"projects"_s);
}

}  // namespace

TaskGroupLines::TaskGroupLines(PanelState* state, TasksHandle tasks,
                               std::shared_ptr<const TaskList> list, TaskList::Scope scope,
                               std::optional<TasksRow> selection, qsizetype limit, Grow grow,
                               TaskGroupPieces pieces, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_tasks(tasks),
      m_list(list ? std::move(list) : std::make_shared<const TaskList>()),
      m_scope(std::move(scope)),
      m_selection(std::move(selection)),
      m_limit(std::max<qsizetype>(0, limit)),
      m_grow(std::move(grow)),
      m_pieces(std::move(pieces))
{
    setObjectName(u"taskGroupLines"_s);
    // The column places its line views itself, at the tops it found for them: a change lays
    // out only the lines it touched, not every line through a layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // What the rows reach that no stand-in was given for: the controller's own operations.
    m_pieces.rowActions = RowActionsFactory::filled(tasks, std::move(m_pieces.rowActions));
    TaskRowActions& actions = m_pieces.rowActions;
    if (!actions.reduceMotion) actions.reduceMotion = m_pieces.reduceMotion;

    auto queue = [this] {
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refreshQueued = false;
                refreshChanged();
            },
            Qt::QueuedConnection);
    };
    connect(&tasks.state(), &TasksState::editorsChanged, this, queue);
    connect(&tasks.state(), &TasksState::listInputsChanged, this, queue);
    connect(&tasks.state(), &TasksState::cardChanged, this, queue);
    m_window = new LineWindow(*this, [this] { fit(); });
    // Made in a column not laid out yet, it starts as wide as the column rather than at a new
    // widget's default, so the lines it makes now are not measured again at another width.
    if (parent) resize(parent->width(), height());
    rebuild();
}

TaskGroupLines::~TaskGroupLines()
{
    // The last hold of a list from the snapshot before is let go of on the pool.
    releaseOnPool(std::move(m_list));
}

void TaskGroupLines::setList(std::shared_ptr<const TaskList> list)
{
    m_list = list ? std::move(list) : std::make_shared<const TaskList>();
    rebuild();
}

void TaskGroupLines::relist(std::shared_ptr<const TaskList> list,
                            const std::optional<TasksRow>& selection, qsizetype limit)
{
    list = list ? std::move(list) : std::make_shared<const TaskList>();
    limit = std::max<qsizetype>(0, limit);
    if (list == m_list) {
        dropStage();
        setSelection(selection);
        setLimit(limit);
        return;
    }
    if (staged(list, selection, limit)) return;
    // The drawn lines by identity; the old list and its lines stay until they are compared.
    std::shared_ptr<const TaskList> from = std::exchange(m_list, std::move(list));
    const std::unique_ptr<TaskLines> before = std::exchange(m_lines, nullptr);
    m_limit = limit;
    {
        m_lines = std::make_unique<TaskLines>(*m_list, m_limit);
    }
    QHash<TaskLines::ID, qsizetype> drawn;
    drawn.reserve(realised());
    for (qsizetype i = 0; i < realised(); ++i)
        if (m_made[size_t(i)].view) drawn.insert(before->lines()[size_t(i)].id, i);
    // A view still opening out under the spring is made again rather than kept half open.
    QSet<const QWidget*> opening;
    for (const QPointer<Reveal>& view : m_opening)
        if (view) opening.insert(view);
    m_spring.reset();
    m_opening.clear();
    m_asked.reset();
    m_springFrom = ListSpring::take(*m_lines, &m_tasks.state());
    m_selection = selection;
    m_limit = limit;

    std::vector<Made> old = std::exchange(m_made, {});
    std::vector<bool> kept(old.size(), false);
    m_anchor.reset();
    const auto& all = m_lines->lines();
    const qsizetype until = std::min<qsizetype>(m_limit, qsizetype(all.size()));
    m_made.reserve(size_t(until));
    for (qsizetype i = 0; i < until; ++i) {
        const TaskLines::Line& line = all[size_t(i)];
        QWidget* view = nullptr;
        QString now;
        const auto at = drawn.constFind(line.id);
        if (at != drawn.cend()) {
            const size_t k = size_t(*at);
            Made& was = old[k];
            if (was.view) {
                now = stamp(line);
                if (!opening.contains(was.view) &&
                    keeps(was, before->lines()[k], *from, line, now)) {
                    view = was.view;
                    kept[k] = true;
                } else if (holds(was.view)) {
                    // The line is drawn anew in its place: the keyboard focus in it goes along.
                    const FocusCarry carry(was.view);
                    view = madeLine(line);
                    carry.restore(view);
                }
            }
        } else if (const auto ready = m_prepared.find(line.id); ready != m_prepared.end()) {
            // Made while the list was taken in steps: kept when it still draws the line.
            const Prepared taken = *ready;
            m_prepared.erase(ready);
            Made was{taken.view, taken.stamp};
            now = stamp(line);
            if (taken.view &&
                keeps(was, taken.lines->lines()[size_t(taken.index)], *taken.from, line, now))
                view = taken.view;
            else if (taken.view)
                taken.view->deleteLater();
        }
        // A line with no view now is made once it is in the window.
        m_made.push_back({view, view ? now : QString()});
    }
    // Only the lines that changed are drawn again: the column as a whole is not updated.
    for (size_t k = 0; k < old.size(); ++k)
        if (!kept[k] && old[k].view) {
            old[k].view->hide();
            old[k].view->deleteLater();
        }
    dropStage();
    placeMarker();
    fit();
    m_springFrom.reset();
    releaseOnPool(std::move(from));
    if (m_opening.empty()) return;
    m_spring = std::make_unique<Tween>(MotionEnvironment::of(this).timers, Tween::springDuration,
                                       Tween::spring(), [this](double value) {
                                           for (const QPointer<Reveal>& view : m_opening)
                                               if (view) view->setFraction(value);
                                       });
}

bool TaskGroupLines::keeps(const Made& made, const TaskLines::Line& before, const TaskList& from,
                           const TaskLines::Line& after, const QString& stamp)
{
    if (!TaskLines::drawnAlike(before, from, after, *m_list))
        return takesOver(made, before, after, stamp);
    // A plan section draws its phases' rows and their closing folds itself: made again.
    if (after.kind.is == Case::section && after.kind.section->phases()) return false;
    if (after.kind.is == Case::section &&
        GroupSectionLine::offersFailedTests(*before.kind.group, *before.kind.section, m_state) !=
            GroupSectionLine::offersFailedTests(*after.kind.group, *after.kind.section, m_state))
        return false;
    // A row's mark is its selection, drawn in place below.
    if (after.kind.is != Case::row && stamp != made.stamp) return false;
    const auto rows = made.view->findChildren<TaskRow*>();
    if (!rows.isEmpty()) {
        const auto shown = m_tasks.state().shownState().wrapped(m_list);
        for (TaskRow* row : rows)
            if (!row->setShown(shown)) return false;
    }
    if (after.kind.is == Case::row)
        if (TaskRow* row = made.view->findChild<TaskRow*>())
            row->setSelected(m_selection == after.id.of().row);
    return true;
}

bool TaskGroupLines::takesOver(const Made& made, const TaskLines::Line& before,
                               const TaskLines::Line& after, const QString& stamp)
{
    if (!TaskLines::placedAlike(before, after)) return false;
    const TaskLines::Kind& was = before.kind;
    const TaskLines::Kind& now = after.kind;
    // A row's mark is its selection, drawn in place; another line's must be the same.
    if (now.is != Case::row && stamp != made.stamp) return false;
    switch (now.is) {
        case Case::row: {
            if (was.section->showsSources != now.section->showsSources) return false;
            TaskRow* row = made.view->findChild<TaskRow*>();
            if (!row || !row->setItem(*now.item, m_tasks.state().shownState().wrapped(m_list)))
                return false;
            row->setSelected(m_selection == after.id.of().row);
            return true;
        }
        case Case::header: {
            auto* header = made.view->findChild<GroupHeader*>();
            return header && header->setGroup(m_list, *now.group);
        }
        case Case::section: {
            // What heads the group goes into the heading's menus and its pick.
            const auto& focus = now.group->focus;
            const auto& wasFocus = was.group->focus;
            if (was.index != now.index || focus.has_value() != wasFocus.has_value() ||
                (focus && TaskList::key(*focus) != TaskList::key(*wasFocus)) ||
                now.group->block != was.group->block ||
                GroupSectionLine::offersFailedTests(*was.group, *was.section, m_state) !=
                    GroupSectionLine::offersFailedTests(*now.group, *now.section, m_state))
                return false;
            return GroupSectionLine::retarget(made.view, m_list, *now.group, *now.section, m_tasks);
        }
        default:
            return false;
    }
}

QWidget* TaskGroupLines::madeLine(const TaskLines::Line& line)
{
    QWidget* view = makeLine(line);
    if (m_springFrom && !m_springFrom->contains(line.id)) {
        auto* opening = new Reveal(0, this);
        opening->setContent(view);
        m_opening.emplace_back(opening);
        view = opening;
    }
    return view;
}

void TaskGroupLines::setSelection(const std::optional<TasksRow>& selection)
{
    // The list coming in takes the selection as it is once it comes.
    if (m_stage) m_stage->selection = selection;
    if (selection == m_selection) return;
    const std::optional<TasksRow> previous = m_selection;
    m_selection = selection;
    // The rows the selection leaves and reaches are drawn again in place, so a row the user
    // just clicked keeps the detail the click unfolded.
    const auto& all = m_lines->lines();
    for (qsizetype i = 0; i < realised(); ++i) {
        const TaskLines::Line& line = all[size_t(i)];
        if (line.kind.is != Case::row) continue;
        const TasksRow& row = line.id.of().row;
        if (row != previous && row != selection) continue;
        Made& made = m_made[size_t(i)];
        TaskRow* drawn = made.view ? made.view->findChild<TaskRow*>() : nullptr;
        if (!drawn) continue;
        drawn->setSelected(m_selection == row);
        made.stamp = stamp(line);
    }
    refreshChanged();
}

void TaskGroupLines::setLimit(qsizetype limit)
{
    limit = std::max<qsizetype>(0, limit);
    if (limit == m_limit) return;
    const bool grows = limit > m_limit;
    m_limit = limit;
    if (grows)
        extend();
    else
        rebuild();
}

QWidget* TaskGroupLines::lineView(qsizetype index) const
{
    if (index < 0 || index >= realised()) return nullptr;
    return m_made[size_t(index)].view;
}

GroupHeader* TaskGroupLines::header(const QString& groupID) const
{
    for (const Made& made : m_made)
        if (made.view)
            if (auto* found = made.view->findChild<GroupHeader*>())
                if (found->group().id() == groupID) return found;
    return nullptr;
}

TaskRow* TaskGroupLines::row(const TasksRow& row) const
{
    const auto& all = m_lines->lines();
    for (qsizetype i = 0; i < realised(); ++i) {
        const TaskLines::Line& line = all[size_t(i)];
        if (!m_made[size_t(i)].view) continue;
        if (line.kind.is != Case::row || line.id.of().row != row) continue;
        return m_made[size_t(i)].view ? m_made[size_t(i)].view->findChild<TaskRow*>() : nullptr;
    }
    return nullptr;
}

int TaskGroupLines::topInset(qsizetype index) const
{
    const TaskLines::Line& line = m_lines->lines()[size_t(index)];
    return line.leadsGroup && !line.isFirst ? Metrics::blockSpacing() : 0;
}

std::unique_ptr<QMenu> TaskGroupLines::groupMenu(const TaskList::Group& group) const
{
    return GroupHeader::menu(m_tasks, m_list, group, m_tasks.state().editors().newTaskTarget(group),
                             ListQueries::pageLink(group.project, m_scope));
}

void TaskGroupLines::rebuild()
{
    const FocusCarry carry(this);
    dropStage();
    m_spring.reset();
    m_opening.clear();
    for (Made& made : m_made) delete made.view;
    m_made.clear();
    m_anchor.reset();
    delete m_marker;
    m_marker = nullptr;
    m_asked.reset();
    m_lines = std::make_unique<TaskLines>(*m_list, m_limit);
    m_springFrom = ListSpring::take(*m_lines, &m_tasks.state());
    extend();
    carry.restore(this);
    m_springFrom.reset();
    if (m_opening.empty()) return;
    // The lines a toggle brought open out together under the list spring.
    m_spring = std::make_unique<Tween>(MotionEnvironment::of(this).timers, Tween::springDuration,
                                       Tween::spring(), [this](double value) {
                                           for (const QPointer<Reveal>& view : m_opening)
                                               if (view) view->setFraction(value);
                                       });
}

std::function<void()> TaskGroupLines::underSpring(std::function<void()> toggle)
{
    QPointer<TaskGroupLines> self(this);
    return [self, toggle = std::move(toggle)] {
        // With reduced motion the change is made without animation.
        if (self && !self->reduced()) {
            std::vector<ListSpring::Drawn> drawn;
            const auto& all = self->m_lines->lines();
            for (qsizetype i = 0; i < self->realised(); ++i)
                drawn.push_back({all[size_t(i)].id, self->lineView(i)});
            ListSpring::arm(*self, drawn, &self->m_tasks.state(),
                            MotionEnvironment::of(self).timers);
        }
        if (toggle) toggle();
    };
}

bool TaskGroupLines::reduced() const
{
    return (m_pieces.reduceMotion && m_pieces.reduceMotion()) ||
           MotionEnvironment::of(this).reduced;
}

bool TaskGroupLines::opensOut(qsizetype index) const
{
    const QWidget* view = lineView(index);
    return view && std::ranges::any_of(m_opening, [view](const QPointer<Reveal>& opening) {
               return opening.data() == view;
           });
}

void TaskGroupLines::extend()
{
    // Only the lines up to the limit are flattened: a larger limit flattens them again.
    if (qsizetype(m_lines->lines().size()) < m_limit && m_lines->more())
        m_lines = std::make_unique<TaskLines>(*m_list, m_limit);
    const auto& all = m_lines->lines();
    const qsizetype until = std::min<qsizetype>(m_limit, qsizetype(all.size()));
    // The lines placed now are made once they are in the window.
    if (realised() < until) m_made.resize(size_t(until));
    setUpdatesEnabled(false);
    placeMarker();
    fit();
    setUpdatesEnabled(true);
}

qsizetype TaskGroupLines::made() const
{
    return std::ranges::count_if(m_made, [](const Made& made) { return bool(made.view); });
}

std::optional<QRect> TaskGroupLines::lineRect(qsizetype index) const
{
    if (index < 0 || index + 1 >= qsizetype(m_tops.size())) return std::nullopt;
    // Where the stack puts it once laid out, made or not.
    const int top = m_tops[size_t(index)];
    return QRect(0, top, width(), m_tops[size_t(index) + 1] - top);
}

bool TaskGroupLines::holds(const QWidget* view) const
{
    if (!view) return false;
    const QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == view || view->isAncestorOf(focused))) return true;
    return std::ranges::any_of(m_opening,
                               [view](const QPointer<Reveal>& opening) { return opening == view; });
}

namespace {

// Lines of one kind differ in height mostly by the room a group's lead has above and a
// section's end below: an estimate is kept per kind and those two.
size_t likeness(const TaskLines::Line& line)
{
    return size_t(line.kind.is) * 4 + (line.endsSection ? 2 : 0) +
           (line.leadsGroup && !line.isFirst ? 1 : 0);
}

}  // namespace

void TaskGroupLines::remember(const TaskLines::Line& line, int height)
{
    const TaskLines::ID& id = line.id;
    auto& [sum, count] = m_kindHeights[likeness(line)];
    const auto at = m_heights.find(id);
    if (at == m_heights.end()) {
        m_heights.insert(id, height);
        sum += height;
        ++count;
    } else {
        sum += height - *at;
        *at = height;
    }
}

int TaskGroupLines::heightOf(qsizetype index)
{
    const TaskLines::Line& line = m_lines->lines()[size_t(index)];
    if (QWidget* view = m_made[size_t(index)].view) {
        const int height = measured(*view);
        remember(line, height);
        return height;
    }
    return estimated(line);
}

int TaskGroupLines::measured(const QWidget& view) const
{
    // As the stack lays it out: by its height for the width, or its size hint, within its
    // bounds; measured whether it shows yet or not.
    const int width = std::max(0, this->width());
    const int height =
        view.hasHeightForWidth() ? view.heightForWidth(width) : view.sizeHint().height();
    return std::clamp(height, view.minimumHeight(),
                      std::max(view.minimumHeight(), view.maximumHeight()));
}

int TaskGroupLines::estimated(const TaskLines::Line& line) const
{
    if (const auto at = m_heights.constFind(line.id); at != m_heights.cend()) return *at;
    const auto& [sum, count] = m_kindHeights[likeness(line)];
    if (count > 0) return int(sum / count);
    qint64 all = 0;
    qint64 lines = 0;
    for (const auto& [kindSum, kindCount] : m_kindHeights) {
        all += kindSum;
        lines += kindCount;
    }
    // Before any line is drawn: about a one-line row.
    return lines > 0 ? int(all / lines) : 32;
}

void TaskGroupLines::fit()
{
    if (m_fitting || !m_lines) return;
    m_fitting = true;
    if (width() != m_measuredWidth) {
        // Heights measured at another width say nothing of this one.
        m_heights.clear();
        m_kindHeights = {};
        m_measuredWidth = width();
    }
    const qsizetype count = realised();
    const auto tops = [&] {
        m_tops.assign(size_t(count) + 1, 0);
        for (qsizetype i = 0; i < count; ++i)
            m_tops[size_t(i) + 1] = m_tops[size_t(i)] + heightOf(i);
    };
    const auto window = [&]() -> std::pair<qsizetype, qsizetype> {
        const auto span = m_window ? m_window->span() : std::nullopt;
        if (span) return LineWindow::lines(m_tops, *span);
        // Outside a scroll area every line is drawn.
        return {0, count};
    };
    const auto seen = [&]() -> std::pair<qsizetype, qsizetype> {
        const auto shown = m_window ? m_window->shown() : std::nullopt;
        if (shown) return LineWindow::lines(m_tops, *shown);
        return {0, count};
    };
    const auto make = [&](qsizetype i) {
        Made& made = m_made[size_t(i)];
        if (made.view) return false;
        const TaskLines::Line& line = m_lines->lines()[size_t(i)];
        made.view = madeLine(line);
        made.stamp = stamp(line);
        return true;
    };
    tops();
    auto [first, last] = window();
    auto [seenFirst, seenLast] = seen();
    // The lines on screen are made now, those of the half screens around them a few a turn
    // after. The lines made change the heights the window was found with: found once more.
    for (int pass = 0; pass < 2; ++pass) {
        bool madeAny = false;
        for (qsizetype i = seenFirst; i < seenLast; ++i) madeAny = make(i) || madeAny;
        if (!madeAny) break;
        tops();
        std::tie(first, last) = window();
        std::tie(seenFirst, seenLast) = seen();
    }
    if (m_ahead > 0) {
        // Nearest the view first: below it, then above it.
        qsizetype left = m_ahead;
        for (qsizetype i = seenLast; i < last && left > 0; ++i)
            if (make(i)) --left;
        for (qsizetype i = std::min(seenFirst, last) - 1; i >= first && left > 0; --i)
            if (make(i)) --left;
        if (left != m_ahead) {
            tops();
            std::tie(first, last) = window();
        }
    }
    // A view out of the window that must stay keeps its place; the others are let go.
    for (qsizetype i = 0; i < count; ++i) {
        Made& made = m_made[size_t(i)];
        if (!made.view) continue;
        if ((i < first || i >= last) && !holds(made.view)) {
            made.view->hide();
            made.view->deleteLater();
            made.view = nullptr;
            made.stamp.clear();
            continue;
        }
        place(made.view,
              QRect(0, m_tops[size_t(i)], width(), m_tops[size_t(i) + 1] - m_tops[size_t(i)]));
    }
    if (m_marker) place(m_marker, QRect(0, m_tops[size_t(count)], width(), 1));
    const int height = m_tops[size_t(count)] + (m_marker ? 1 : 0);
    if (height != m_height) {
        m_height = height;
        updateGeometry();
        // A column standing as a window of its own is at least as high as its lines.
        if (isWindow()) setMinimumHeight(height);
    }
    // What shows stays in place: the line at the top of the view moved by the lines above it
    // measured anew moves the view as much.
    int moved = 0;
    const auto& all = m_lines->lines();
    if (m_anchor && m_anchor->index < count && all[size_t(m_anchor->index)].id == m_anchor->id)
        moved = m_tops[size_t(m_anchor->index)] - m_anchor->top;
    m_anchor.reset();
    if (const auto top = m_window ? m_window->viewTop() : std::nullopt; top && *top > 0) {
        const auto at = std::upper_bound(m_tops.begin() + 1, m_tops.end(), *top + moved);
        const qsizetype index = at - (m_tops.begin() + 1);
        if (index < count) m_anchor = Anchor{index, all[size_t(index)].id, m_tops[size_t(index)]};
    }
    m_fitting = false;
    if (moved != 0) m_window->scrollBy(moved);
    if (std::any_of(m_made.begin() + first, m_made.begin() + std::min(last, count),
                    [](const Made& made) { return !made.view; }))
        makeAheadLater();
}

void TaskGroupLines::makeAheadLater()
{
    onNextTurn(this, m_aheadQueued, [this] {
        m_ahead = aheadAtOnce;
        fit();
        m_ahead = 0;
    });
}

void TaskGroupLines::place(QWidget* view, const QRect& at)
{
    if (view->geometry() != at) view->setGeometry(at);
    if (view->isHidden()) view->show();
}

QSize TaskGroupLines::sizeHint() const
{
    // As wide as it is laid out: asked for its size, the column does not narrow itself and
    // have every line measured again at another width.
    return {width(), m_height};
}

QSize TaskGroupLines::minimumSizeHint() const
{
    return sizeHint();
}

bool TaskGroupLines::event(QEvent* event)
{
    // A line's view asks for another height: the window is found again with it.
    if (event->type() == QEvent::LayoutRequest) fit();
    return QWidget::event(event);
}

void TaskGroupLines::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

void TaskGroupLines::placeMarker()
{
    const bool more = m_lines->more() || qsizetype(m_lines->lines().size()) > m_limit;
    if (!more) {
        delete m_marker;
        m_marker = nullptr;
        return;
    }
    if (!m_marker) m_marker = new EndMarker([this] { markerSeen(); }, this);
}

void TaskGroupLines::markerSeen()
{
    if (m_asked == m_limit) return;
    m_asked = m_limit;
    const qsizetype wanted = m_limit + growth;
    // Asked while painting: the owner's answer rebuilds lines, which waits for the paint to end.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TaskGroupLines>(this), wanted] {
            if (self && self->m_grow) self->m_grow(wanted);
        },
        Qt::QueuedConnection);
}

void TaskGroupLines::refreshChanged()
{
    const auto& all = m_lines->lines();
    bool replaced = false;
    for (qsizetype i = 0; i < realised(); ++i) {
        Made& made = m_made[size_t(i)];
        // A line with no view is drawn from the state it finds once it is made.
        if (!made.view) continue;
        const TaskLines::Line& line = all[size_t(i)];
        const QString now = stamp(line);
        if (now == made.stamp) continue;
        const FocusCarry carry(made.view);
        QWidget* view = makeLine(line);
        view->setGeometry(made.view->geometry());
        view->show();
        made.view->hide();
        made.view->deleteLater();
        carry.restore(view);
        made = {view, now};
        replaced = true;
    }
    // A line drawn anew may draw at another height: the lines below it move.
    if (replaced) fit();
}

QString TaskGroupLines::stamp(const TaskLines::Line& line) const
{
    const TaskLines::Kind& kind = line.kind;
    switch (kind.is) {
        case Case::header: {
            const TaskList::Group& group = *kind.group;
            const QString id = group.id();
            QString made;
            if (m_tasks.state().editors().adding() == id)
                made += u"adding:"_s + QString::number(m_tasks.state().editors().addingSeed());
            if (const auto& asking = m_tasks.state().focusQueue().confirmingBlock();
                asking && asking->section == id)
                made += u"|block"_s;
            if (const auto& renaming = m_tasks.state().editors().renaming();
                renaming && group.project && renaming->project == *group.project &&
                renaming->inGroup)
                made += u"|renaming"_s;
            if (group.project &&
                m_tasks.state().focusQueue().kept().projects.contains(*group.project))
                made += u"|kept"_s;
            // Whether the new-task file is there comes from the disk a moment later.
            const auto target = m_tasks.state().editors().newTaskTarget(group);
            made += !target ? u"|noTarget"_s : target->exists ? u"|target"_s : u"|newTarget"_s;
            return made;
        }
        case Case::section: {
            const TaskList::Section& section = *kind.section;
            const QString id = section.id();
            QString made;
            if (const auto& asking = m_tasks.state().focusQueue().confirmingBlock();
                asking && asking->section.startsWith(id))
                made += u"block:"_s + asking->section;
            if (const auto& round = m_tasks.state().editors().round();
                round && round->file == section.file)
                made += u"|round:"_s + (round->refusal ? round->refusal->message : QString());
            if (const auto& draft = m_tasks.state().editors().squashing();
                draft && draft->file == section.file)
                made += u"|squash:"_s + draft->phase + u':' +
                        (draft->refusal ? draft->refusal->message : QString());
            if (section.phases()) {
                if (m_tasks.state().choices().openPlanFolds().contains(section.file.root + u'/' +
                                                                       section.file.path))
                    made += u"|fold"_s;
                if (m_tasks.state().editors().adding() == kind.group->id()) made += u"|adding"_s;
            }
            if (!m_tasks.state().editors().newTaskTarget(*kind.group)) made += u"|noTarget"_s;
            return made;
        }
        case Case::row:
            return m_selection == line.id.of().row ? u"selected"_s : QString();
        default:
            return {};
    }
}

QWidget* TaskGroupLines::makeLine(const TaskLines::Line& line)
{
    const TaskLines::Kind& kind = line.kind;
    const bool top = kind.is == Case::header;
    QWidget* inner = nullptr;
    bool card = true;

    auto taskRow = [this](const IndexedItem& item, const TaskList::Group& group,
                          const TaskList::Section& section) -> QWidget* {
        const TasksRow key{group.id(), RootPath{item.root, item.item.path}, item.item.line};
        return new TaskRow(
            item, m_tasks, m_tasks.state().shownState().wrapped(m_list), group.id(),
            m_selection == key,
            section.showsSources ? std::optional<QString>(item.item.path) : std::nullopt,
            m_pieces.rowActions, m_pieces.rowViews);
    };

    switch (kind.is) {
        case Case::header:
            inner = new GroupHeader(m_list, *kind.group, m_scope, m_state, m_tasks, m_pieces);
            break;
        case Case::section: {
            GroupSectionLine::PlanOpening opening;
            if (const TaskList::Section& s = *kind.section; s.phases()) {
                const bool fold = m_tasks.state().choices().openPlanFolds().contains(
                    s.file.root + u'/' + s.file.path);
                const QString id = kind.group->id() + u'\n' + s.id();
                if (const auto drawn = m_plansDrawn.constFind(id); drawn != m_plansDrawn.cend()) {
                    opening.phases = s.openPhases() - drawn->phases;
                    opening.fold = fold && !drawn->fold;
                }
                m_plansDrawn.insert(id, PlanDrawn{s.openPhases(), fold});
            }
            QWidget* heading = GroupSectionLine::make(m_list, *kind.group, *kind.section, m_state,
                                                      m_tasks, m_pieces, taskRow, opening);
            QWidget* body = padded(
                heading, QMargins(Metrics::rowInset(), Metrics::scaled(kind.index >= 1 ? 8 : 2),
                                  Metrics::rowInset(), line.endsSection ? Metrics::scaled(10) : 0));
            inner = stacked({kind.index >= 1 ? new EdgeRule : nullptr, body});
            break;
        }
        case Case::row:
            inner =
                padded(taskRow(*kind.item, *kind.group, *kind.section),
                       QMargins(Metrics::rowInset(), Metrics::textLineSpacing(),
                                Metrics::rowInset(), line.endsSection ? Metrics::scaled(10) : 0));
            break;
        case Case::more: {
            const TaskList::Group& group = *kind.group;
            QPointer<const TasksState> alive(&m_tasks.state());
            TaskIntents* intents = &m_tasks.intents();
            auto toggle = underSpring([alive, intents, id = group.id()] {
                if (alive) intents->toggleMore(id);
            });
            auto* more = group.opened
                             ? new MoreLine(u"Fewer"_s, true, u"Show only today's share"_s, toggle)
                             : new MoreLine(QString::number(group.held) + u" more"_s, false,
                                            u"Show the rest of "_s + group.title, toggle);
            inner = stacked({new EdgeRule, padded(more, kFoldMargins())});
            break;
        }
        case Case::snoozed: {
            const TaskList::Group& group = *kind.group;
            auto* lines = new QWidget;
            auto* column = new QVBoxLayout(lines);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(Metrics::textLineSpacing());
            QPointer<const TasksState> alive(&m_tasks.state());
            TaskIntents* intents = &m_tasks.intents();
            if (m_pieces.snoozedLine)
                for (const TaskList::Snoozed& entry : group.snoozed) {
                    auto open = [alive, intents, file = entry.file] {
                        if (alive) intents->open(file);
                    };
                    if (QWidget* made = m_pieces.snoozedLine(entry, open)) column->addWidget(made);
                }
            inner = stacked(
                {group.sections.empty() ? nullptr : new EdgeRule, padded(lines, kFoldMargins())});
            break;
        }
        case Case::quiet: {
            card = false;
            QPointer<const TasksState> alive(&m_tasks.state());
            TaskIntents* intents = &m_tasks.intents();
            QWidget* fold = m_pieces.quietFold
                                ? m_pieces.quietFold(
                                      m_list->quietGroups, m_list->firstQuietGroup.has_value(),
                                      underSpring([alive, intents] {
                                          if (alive)
                                              intents->setQuietOpen(!alive->choices().quietOpen());
                                      }))
                                : nullptr;
            inner = padded(fold, Metrics::rowMargins());
            break;
        }
        case Case::budget: {
            card = false;
            const TaskList& list = *m_list;
            const bool open = list.firstFoldedGroup.has_value();
            QPointer<const TasksState> alive(&m_tasks.state());
            TaskIntents* intents = &m_tasks.intents();
            auto* more =
                new MoreLine(budgetTitle(list), open,
                             open ? u"Fold these projects away"_s : u"Show these projects"_s,
                             underSpring([alive, intents] {
                                 if (alive) intents->setFoldOpen(!alive->choices().foldOpen());
                             }));
            QLabel* names = nullptr;
            if (!open) {
                names = new QLabel(list.foldedGroups.join(u", "_s));
                names->setObjectName(u"foldedNames"_s);
                names->setFont(Typeface::sized(11));
                names->setWordWrap(true);
                names->setMaximumHeight(2 * QFontMetrics(names->font()).lineSpacing());
                QPalette palette = names->palette();
                palette.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::faint));
                names->setPalette(palette);
            }
            inner = padded(stacked({more, names}), Metrics::rowMargins());
            break;
        }
    }

    QWidget* drawn = card ? new CardSlice(inner, top, line.endsGroup) : inner;
    auto* view = padded(
        drawn, QMargins(0, line.leadsGroup && !line.isFirst ? Metrics::blockSpacing() : 0, 0, 0));
    view->setParent(this);
    // Lines a toggle under the list spring took away from under this one close there.
    ClosingLines::attach(view, line.id, &m_tasks.state());
    return view;
}

}  // namespace quorlen
