/*
 * Draws one item of a shown task list and keeps it in step with the controller's state. The
 * constructor passes the item through the completion hold, works out where it is tracked and
 * derives the form, which decides the line widget and its callbacks. State changes arrive through
 * refresh, while setShown and setItem take a newer list and return false when the row has to be
 * made anew. The widgets under the line are matched to the state in syncUnder, which needs the
 * line's layout to be first in the stack. User input leaves through the controller's intents or
 * the host's callbacks, which are tested before use because they may be empty.
 */
#include "TaskRows/TaskRow.h"

#include "Clipboard/CopyText.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/FocusCarry.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/PopupMenu.h"
#include "Panel/Typeface.h"
#include "Rows/ItemRow.h"
#include "TaskRows/Arrival.h"
#include "TaskRows/ItemMenu.h"
#include "TaskRows/ItemReach.h"
#include "TaskRows/RowActions.h"
#include "TaskRows/TaskRowAccessible.h"
#include "TaskRows/TriageLine.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/ShownList.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksSnoozes.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksTriage.h"
#include "Tasks/TasksWriter.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Both the width hint and the painted area use this value, so the text gets its full width when
// the hint is met: 200 pixels of text ask for 230.
constexpr int kSourceInset = 30;

// The item's file path under the line: faint, monospaced, cut in the middle when too long.
class SourceText final : public QWidget {
public:
    SourceText(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
    {
        QFont font = Typeface::sized(11);
        font.setStyleHint(QFont::Monospace);
        font.setFamily(QStringLiteral("monospace"));
        setFont(font);
        setAccessibleName(text);
        // Ignored makes the layout disregard the text's width, and the minimum width is 0, so a
        // long path cannot widen the row. The painting cuts the text to whatever width it gets.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {kSourceInset + metrics.horizontalAdvance(m_text), metrics.height()};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(chromeColor(*this, Palette::Name::faint));
        const QRect area = rect().adjusted(kSourceInset, 0, 0, 0);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font()).elidedText(m_text, Qt::ElideMiddle, area.width()));
    }

private:
    QString m_text;
};

// The detail of an open row: the #p0 row's source button above the action bar.
class RowDetail final : public QWidget {
public:
    explicit RowDetail(QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(Metrics::answerSpacing());
    }
    // Filled in by buildDetail after construction, so readers test it for null.
    RowActions* actions = nullptr;
};

}  // namespace

// The key is computed from m_item after the parameter has been moved into it. That works because
// m_item is declared before m_key and members are initialised in declaration order.
TaskRow::TaskRow(IndexedItem item, TasksHandle tasks, std::shared_ptr<const ShownList> shown,
                 QString groupID, bool selected, std::optional<QString> source,
                 TaskRowActions actions, TaskRowViews views, QWidget* parent)
    : QWidget(parent),
      m_item(std::move(item)),
      m_tasks(tasks),
      m_shown(std::move(shown)),
      m_groupID(std::move(groupID)),
      m_selected(selected),
      m_source(std::move(source)),
      m_actions(std::move(actions)),
      m_views(std::move(views)),
      m_key(TaskList::key(m_item))
{
    setObjectName(u"taskRow"_s);
    // The list's own version is kept apart from the drawn one. followHold starts again from it, so
    // the result of one hold is not fed into the next.
    m_base = m_item;
    m_item = m_tasks.state().completion().held(m_base, m_shown ? &m_shown->list() : nullptr);
    if (const TaskList::Group* home = homeGroup())
        m_tracked = m_tasks.state().trackedElsewhere(m_item, *home);
    m_form = taskRowForm(m_item.item, m_tracked);

    auto* content = new QWidget;
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(Metrics::answerSpacing());
    // The line and its source sit closer together than the rest of the stack.
    auto* top = new QVBoxLayout;
    top->setSpacing(0);
    m_line = buildLine();
    top->addWidget(m_line);
    if (m_source) {
        m_sourceLine = new SourceText(*m_source, content);
        top->addWidget(m_sourceLine);
    }
    m_stack->addLayout(top);

    const bool arrived = m_tasks.state().shownState().arrived(m_item);
    // Without a reduceMotion callback motion counts as allowed. The arrival is still told that the
    // row arrived when motion is reduced; only its third argument turns false.
    const bool reduce = m_actions.reduceMotion && m_actions.reduceMotion();
    m_arrival = new Arrival(content, arrived, arrived && !reduce, m_actions.reduceMotion, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(m_arrival);

    // Comes after the line is in the stack: a refusal is inserted at index 1, which is right under
    // the line only once the line's layout holds index 0.
    syncUnder();
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, &TaskRow::refresh);
    TaskRowAccessible::attach(this);
}

TaskRow::~TaskRow()
{
    // A row going away with its list closes its picker without answering for the user.
    if (m_datePicker) {
        // The filter goes first. A Hide sent while the picker is being deleted would otherwise
        // reach eventFilter, and datePickerClosed would clear the picked row's mark.
        m_datePicker->removeEventFilter(this);
        delete m_datePicker.data();
    }
    // A row let go of after a change can hold the last of the list before, and with it the
    // rows of the snapshot before: they are freed on the pool, not here.
    releaseOnPool(std::move(m_shown));
}

// Null without a list, or when the list has no group of this id. The pointer is good only while
// that list is held, so the methods here look it up again rather than store it.
const TaskList::Group* TaskRow::group() const
{
    return m_shown ? m_shown->group(m_groupID) : nullptr;
}

// Needs no test of m_shown of its own: group() has already returned null when there is no list.
const TaskList::Group* TaskRow::homeGroup() const
{
    const TaskList::Group* in = group();
    if (!in) return nullptr;
    return &m_shown->home(m_item, *in);
}

// Depends on the clock as well as the item, so the answer can change while the item stays the
// same. setShown compares it with m_builtSnoozed for that reason.
bool TaskRow::snoozedNow() const
{
    return m_item.item.isSnoozed(m_tasks.state().timeSource().now(), Calendar::current());
}

bool TaskRow::justTicked() const
{
    // The list is built again for the tick itself, before the write is read back; that
    // build draws the row's tick.
    const auto& hold = m_tasks.state().completion().hold();
    return m_item.item.isDone() && hold && hold->phase == TasksHold::Phase::holding &&
           hold->refreshes == m_tasks.state().library().refreshes() &&
           TasksHold::holds(hold->items, m_item);
}

bool TaskRow::dims() const
{
    return m_form == TaskRowForm::tracked || snoozedNow();
}

bool TaskRow::picking() const
{
    return m_tasks.state().focusQueue().picking().has_value();
}

// A callback given by the host is asked in place of the controller's state, not in addition to it.
// opened() and pickingDate() choose their source the same way.
bool TaskRow::confirming() const
{
    return (m_actions.confirmingFocus ? m_actions.confirmingFocus()
                                      : m_tasks.state().focusQueue().confirmingFocus()) == m_key;
}

bool TaskRow::opened() const
{
    return m_actions.triageOpened ? m_actions.triageOpened(m_key)
                                  : m_tasks.state().triage().triageOpened().contains(m_key);
}

bool TaskRow::pickingDate() const
{
    return (m_actions.pickingSnoozeDate ? m_actions.pickingSnoozeDate()
                                        : m_tasks.state().snoozes().pickingSnoozeDate()) == m_key;
}

// Both typed pointers are cleared first, so after a build exactly one of them is set, and other
// methods tell the kind of line by testing them. The new widget has no parent yet; the caller puts
// it in the layout.
QWidget* TaskRow::buildLine()
{
    m_itemRow = nullptr;
    m_triageLine = nullptr;
    if (m_form == TaskRowForm::triage) {
        m_builtPicking = picking();
        m_builtOpened = opened();
        m_triageLine = new TriageLine(
            m_item, m_tasks, m_selected, [this] { select(); }, m_actions, m_views);
        return m_triageLine;
    }
    m_itemRow = new ItemRow(m_item.item, lineOptions());
    markLine();
    return m_itemRow;
}

// Not a plain getter: it records in the m_built fields what the options were made from, and
// refresh and setShown compare against those later. m_item, m_form and m_tracked must be up to
// date before the call.
ItemRow::Options TaskRow::lineOptions()
{
    m_builtPicking = picking();
    m_builtOpened = opened();
    ItemRow::Options options;
    options.selected = m_selected;
    options.ticked = justTicked();
    m_builtTicked = options.ticked;
    m_builtSnoozed = snoozedNow();
    options.onSelect = [this] { select(); };
    switch (m_form) {
        case TaskRowForm::tracked:
            options.onOpen = [this] {
                // m_tracked is read at the click, not captured, because setItem can replace it
                // while the line stays. This form sets no onToggle, so a tracked item cannot be
                // ticked here.
                if (m_tracked) m_tasks.intents().goTo(m_item, *m_tracked);
            };
            options.dim = true;
            break;
        case TaskRowForm::openIdea:
        case TaskRowForm::openTask: {
            const bool idea = m_form == TaskRowForm::openIdea;
            options.onToggle = [this] { tick(); };
            options.onOpen = [this] { openFile(); };
            // Present only while a focus is being picked, and only for tasks. Since it is fixed
            // when the options are made, refresh has to rebuild an open task's line when picking
            // starts or ends.
            if (!idea && m_builtPicking) options.onPick = [this] { pick(); };
            options.dim = snoozedNow();
            options.onUnsnooze = unsnooze();
            // Hands over a maker rather than a widget, so the source and the action bar are
            // created when the item row asks for them.
            options.detail = [this, idea] { return buildDetail(idea); };
            break;
        }
        case TaskRowForm::done:
        case TaskRowForm::triage:
            options.onToggle = [this] { tick(); };
            options.onOpen = [this] { openFile(); };
            options.dim = snoozedNow();
            break;
    }
    return options;
}

// Requires m_itemRow, so it is called only after an item row was built or has accepted a new item.
void TaskRow::markLine()
{
    m_itemRow->setToolTip(m_form == TaskRowForm::tracked && m_tracked
                              ? u"Tracked in "_s + m_tasks.state().projectName(*m_tracked) +
                                    u". Click to go there."_s
                              : QString());
    if (m_shown) {
        const auto& stamps = m_shown->list().stamps;
        const auto stamp = stamps.constFind(m_key);
        // A missing stamp is passed on as empty rather than skipped, so a kept line loses the
        // stamp of its previous item.
        m_itemRow->setStamp(stamp == stamps.cend() ? std::nullopt
                                                   : std::optional<TaskListStamp>(*stamp));
    }
    m_itemRow->setWikiNotes(m_tasks.state().detail().wikiNotes(m_item.root));
    m_itemRow->setRefused(m_tasks.state().writer().refusal() &&
                          m_tasks.state().writer().refusal()->key == m_key);
}

void TaskRow::replaceLine()
{
    QWidget* old = m_line;
    // Made while the old line is still in place, then applied to the new one as the last step,
    // after the swap.
    const FocusCarry carry(old);
    m_line = buildLine();
    // Item 0 of the stack is the inner layout that holds the line and its source. replaceWidget
    // hands back the layout item of the old widget, which the caller has to delete.
    if (auto* box = qobject_cast<QVBoxLayout*>(m_stack->itemAt(0)->layout()))
        delete box->replaceWidget(old, m_line);
    // Out of the row at once, freed after the turn: the line may be the one whose click
    // brought the change.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    carry.restore(m_line);
}

// Everything that can fail is tested before the first member is assigned, so a false return leaves
// the row as it was.
bool TaskRow::setItem(IndexedItem item, std::shared_ptr<const ShownList> shown)
{
    if (!shown) return false;
    const TaskList::Group* in = shown->group(m_groupID);
    if (!in) return false;
    const std::optional<RootPath> tracked =
        m_tasks.state().trackedElsewhere(item, shown->home(item, *in));
    const TaskRowForm form = taskRowForm(item.item, tracked);
    // A triage item draws the triage line, any other the item row: the line changes kind.
    if ((form == TaskRowForm::triage) != (m_form == TaskRowForm::triage)) return false;
    // New words anchor the item anew: the marks keyed by it follow the new key.
    m_key = TaskList::key(item);
    // Must come before the two moves below, because it still reads both the item and the new list.
    m_item = m_tasks.state().completion().held(item, &shown->list());
    m_base = std::move(item);
    m_shown = std::move(shown);
    m_tracked = tracked;
    m_form = form;
    // An unfolded detail is made again for the new item.
    m_detail = nullptr;
    // The item row may decline the new item; then, as for a triage line, the line is built again
    // from the members just set.
    if (m_itemRow && m_itemRow->setItem(m_item.item, lineOptions()))
        markLine();
    else
        replaceLine();
    syncUnder();
    return true;
}

// The detail is returned without a parent, for the item row to place. m_detail is a QPointer, so
// it turns null by itself when the detail is destroyed.
QWidget* TaskRow::buildDetail(bool idea)
{
    auto* detail = new RowDetail;
    if (m_groupID == TaskList::p0GroupID() && m_views.cardSource)
        if (QWidget* source = m_views.cardSource(m_item)) detail->layout()->addWidget(source);
    // The choices are worked out once, here. A change of item or status drops m_detail, so that
    // outdated choices are no longer treated as the row's current ones.
    detail->actions = new RowActions(m_item, m_tasks, idea ? ideaChoices() : taskChoices());
    detail->layout()->addWidget(detail->actions);
    // An idea's actions stay while a new focus waits; a task's give way to the question.
    detail->actions->setVisible(idea || !confirming());
    m_detail = detail;
    return detail;
}

RowActions* TaskRow::rowActions() const
{
    // The cast holds because buildDetail is the only place that stores a widget in m_detail, and
    // it stores a RowDetail.
    auto* detail = static_cast<RowDetail*>(m_detail.data());
    // isHidden reads the bar's own flag, unlike isVisible, so a bar whose window is not on screen
    // yet still counts as present.
    if (!detail || !detail->actions || detail->actions->isHidden()) return nullptr;
    return detail->actions;
}

std::vector<Choice> TaskRow::snoozeChoice() const
{
    const auto title = m_tasks.state().snoozes().snoozeTitle(m_item);
    if (!title) return {};
    if (*title == u"Snooze") {
        // Used only to word the hint. Without a snoozeFor callback it names the default length.
        const SnoozeLength length = m_actions.snoozeFor ? m_actions.snoozeFor() : SnoozeLength{};
        Choice choice{
            u"Snooze"_s,
            {},
            true,
            u"Snooze until a day (S snoozes for "_s + quorlen::title(length).toLower() + u")"_s,
            {}};
        if (m_views.snoozeMenu) {
            // The menu's callbacks can run after the row has been rebuilt, so each one checks the
            // pointer first. The menu maker is copied for the same reason.
            QPointer<const TaskRow> self(this);
            choice.menu = [self, make = m_views.snoozeMenu]() -> std::unique_ptr<QMenu> {
                if (!self) return nullptr;
                return make(
                    [self](std::optional<SnoozeDay> day) {
                        if (self) self->snoozeUntil(day);
                    },
                    [self] {
                        if (self && self->m_actions.setPickingSnoozeDate)
                            self->m_actions.setPickingSnoozeDate(self->m_key);
                    });
            };
        }
        return {std::move(choice)};
    }
    return {Choice{*title, unsnooze(), true, PlatformWording::hint(*title, Qt::Key_S), {}}};
}

// Returns an empty function unless the item is snoozed now and the controller titles the choice
// "Unsnooze". Callers can pass the result on without asking first.
std::function<void()> TaskRow::unsnooze() const
{
    if (!snoozedNow() || m_tasks.state().snoozes().snoozeTitle(m_item) != u"Unsnooze") return {};
    // The controller's unsnooze writes the change and leaves the note that offers to snooze
    // again.
    QPointer<const TasksState> alive(&m_tasks.state());
    // A raw pointer guarded by the check on the state, so the two must share a lifetime. The item
    // is copied into the closure, which therefore does not need the row.
    TaskIntents* tasks = &m_tasks.intents();
    return [alive, tasks, item = m_item] {
        if (alive) tasks->toggleSnooze(item);
    };
}

std::vector<Choice> TaskRow::ideaChoices() const
{
    std::vector<Choice> choices = snoozeChoice();
    // This closure captures the row itself and must not outlive it, unlike the one for "Make a
    // Task" below, which holds its own copy of the item.
    choices.push_back(Choice{u"Let Go"_s,
                             [this] { tick(); },
                             true,
                             PlatformWording::hint(u"Let this idea go"_s, Qt::Key_Space),
                             {}});
    QPointer<const TasksState> alive(&m_tasks.state());
    TaskIntents* tasks = &m_tasks.intents();
    choices.push_back(Choice{u"Make a Task"_s,
                             [alive, tasks, item = m_item] {
                                 if (alive)
                                     tasks->write(u"Make a Task"_s, item, Mutation::makeTask());
                             },
                             true,
                             std::nullopt,
                             {}});
    return choices;
}

std::vector<Choice> TaskRow::taskChoices() const
{
    std::vector<Choice> choices = snoozeChoice();
    // An item with an aside title gets no focus choice at all, only what snoozeChoice returned.
    if (m_tasks.state().snoozes().asideTitle(m_item)) return choices;
    if (m_item.item.isFocus()) {
        choices.push_back(Choice{u"Remove Focus"_s,
                                 [this] {
                                     if (m_actions.unfocus) m_actions.unfocus(m_item);
                                 },
                                 true,
                                 PlatformWording::hint(u"Remove Focus"_s, Qt::Key_F),
                                 {}});
    } else {
        choices.push_back(Choice{u"Focus"_s,
                                 [this] {
                                     // Looked up when the choice is made, so the focus passed
                                     // along is the one in the list held at that moment. Without a
                                     // home group it is empty.
                                     const TaskList::Group* home = homeGroup();
                                     if (m_actions.focus)
                                         m_actions.focus(m_item, home ? home->focus : std::nullopt);
                                 },
                                 true,
                                 PlatformWording::hint(u"Make this the focus"_s, Qt::Key_F),
                                 {}});
    }
    return choices;
}

void TaskRow::tick() const
{
    // The group is looked up again at the time of the tick.
    const TaskList::Group* home = homeGroup();
    // A home group implies a list, so m_shown can be dereferenced here.
    if (home && m_actions.finishRow) m_actions.finishRow(m_item, *home, m_shown->list());
}

void TaskRow::openFile() const
{
    // The line number goes out one higher than the item holds it: 11 is passed as 12.
    m_tasks.intents().open(RootPath{m_item.root, m_item.item.path}, m_item.item.line + 1,
                           m_item.item.anchor);
}

void TaskRow::select() const
{
    // Selection names the group the row stands in, whereas a tick names the item's home group. The
    // two can differ for a #p0 row.
    if (const TaskList::Group* in = group()) m_tasks.intents().select(m_item, *in, m_shown->list());
}

void TaskRow::pick() const
{
    // Asked again at the click, because the picking may have ended since the line was built; then
    // nothing is written. The value is copied before setPicking clears it.
    const auto prompt = m_tasks.state().focusQueue().picking();
    if (!prompt) return;
    const QString chosen = *prompt;
    m_tasks.intents().setPicking(std::nullopt);
    m_tasks.intents().putAway(chosen);
    m_tasks.intents().write(u"Focus"_s, m_item, Mutation::focus());
}

// An empty day is written as it is. The menu passes one straight through, while the date picker's
// callback treats it as no answer and does not call this.
void TaskRow::snoozeUntil(const std::optional<SnoozeDay>& day) const
{
    m_tasks.intents().write(u"Snooze"_s, m_item, Mutation::snooze(day));
}

std::unique_ptr<QMenu> TaskRow::menu() const
{
    if (m_form == TaskRowForm::triage) return m_triageLine ? m_triageLine->menu() : nullptr;
    if (m_form != TaskRowForm::tracked) {
        if (!m_views.itemMenu) return nullptr;
        const TaskList::Group* home = homeGroup();
        // The row may be built again while its menu is open: the tick holds the item and the
        // list it was drawn from, not the row.
        return m_views.itemMenu(
            m_item, home ? home->focus : std::nullopt,
            [shown = m_shown, groupID = m_groupID, item = m_item, finish = m_actions.finishRow] {
                // The group is found in the captured list, not in the row's present one, so group,
                // home and list passed to finish belong together.
                const TaskList::Group* in = shown ? shown->group(groupID) : nullptr;
                if (in && finish) finish(item, shown->home(item, *in), shown->list());
            });
    }
    QPointer<const TasksState> alive(&m_tasks.state());
    TaskIntents* tasks = &m_tasks.intents();
    ItemMenu::Reach reach = ItemReach::of(m_tasks, m_item, m_views);
    std::function<void()> goTo;
    QString title;
    // An untracked item in this form leaves both the title and the action empty.
    if (m_tracked) {
        title = u"Go to "_s + m_tasks.state().projectName(*m_tracked);
        goTo = [alive, tasks, item = m_item, project = *m_tracked] {
            if (alive) tasks->goTo(item, project);
        };
    }
    return ItemMenu::tracked(title, std::move(goTo), reach);
}

bool TaskRow::peeked() const
{
    if (!m_shown || !m_actions.peekIndex) return false;
    const auto index = m_actions.peekIndex(m_shown->list());
    const auto& queue = m_shown->list().queue;
    // The index is checked before it is used: with three queue entries, -1 and 3 both give false.
    // Comparing keys rather than positions ties the entry to this row's item.
    return index && *index >= 0 && *index < qsizetype(queue.size()) &&
           TaskList::key(queue[size_t(*index)]) == m_key;
}

// A #p0 row answers to isLeavingCard alone. For rows of other groups, either the fading callback
// or the shown state is enough.
bool TaskRow::letGo() const
{
    if (m_groupID == TaskList::p0GroupID())
        return m_actions.isLeavingCard && m_actions.isLeavingCard(m_item);
    return (m_actions.isFading && m_actions.isFading(m_item)) ||
           m_tasks.state().shownState().isLeaving(m_item);
}

void TaskRow::refresh()
{
    // When the hold changed the status, followHold has already redrawn the line and called
    // syncUnder, so there is nothing left to do.
    if (followHold()) return;
    // The line itself depends on the pick of a focus (open tasks) and on being opened again
    // (triage items); everything else is updated in place.
    const bool rebuild = (m_form == TaskRowForm::openTask && picking() != m_builtPicking) ||
                         (m_form == TaskRowForm::triage && opened() != m_builtOpened);
    if (rebuild) {
        replaceLine();
    } else if (m_itemRow) {
        m_itemRow->setRefused(m_tasks.state().writer().refusal() &&
                              m_tasks.state().writer().refusal()->key == m_key);
    }
    syncUnder();
}

// Like setItem, it finishes its tests before taking the list, so false changes nothing. It differs
// in keeping the item and the key as they are.
bool TaskRow::setShown(std::shared_ptr<const ShownList> shown)
{
    if (shown == m_shown) return true;
    if (!shown) return false;
    const TaskList::Group* in = shown->group(m_groupID);
    if (!in) return false;
    // Where the item is tracked follows from its home group in the list.
    if (m_tasks.state().trackedElsewhere(m_item, shown->home(m_item, *in)) != m_tracked)
        return false;
    if (m_shown) {
        const auto& before = m_shown->list().stamps;
        const auto& after = shown->list().stamps;
        const auto was = before.constFind(m_key);
        const auto now = after.constFind(m_key);
        // First both lists must agree on whether there is a stamp at all, then on its value. A
        // stamp that appears, disappears or changes therefore asks for a new row.
        if ((was == before.cend()) != (now == after.cend())) return false;
        if (was != before.cend() && !(*was == *now)) return false;
    }
    // The tick drawn while the write is held, the dimming of a snoozed item and the notes a
    // link resolves to are read when the line is made; a line whose notes may have changed
    // with the snapshot is made again.
    if (justTicked() != m_builtTicked || snoozedNow() != m_builtSnoozed) return false;
    if (m_itemRow && m_item.item.text.contains(u"[["_s)) return false;
    // The exchange puts the new list in place and hands the old one to the pool, so freeing it
    // does not hold up this thread.
    releaseOnPool(std::exchange(m_shown, std::move(shown)));
    // The hold is worked out against the list, so it is asked again now that the list has changed.
    followHold();
    return true;
}

bool TaskRow::followHold()
{
    IndexedItem drawn =
        m_tasks.state().completion().held(m_base, m_shown ? &m_shown->list() : nullptr);
    // Only the status is compared: a held item that differs in other ways does not cause a redraw.
    if (drawn.item.status == m_item.item.status) return false;
    const TaskRowForm form = taskRowForm(drawn.item, m_tracked);
    const bool sameKind = (form == TaskRowForm::triage) == (m_form == TaskRowForm::triage);
    m_item = std::move(drawn);
    m_form = form;
    m_detail = nullptr;
    if (sameKind && m_itemRow && m_itemRow->setItem(m_item.item, lineOptions()))
        markLine();
    else
        replaceLine();
    syncUnder();
    return true;
}

void TaskRow::setSelected(bool selected)
{
    // Stops here when nothing changed, so that assistive technology is not told of the same
    // selection twice.
    if (selected == m_selected) return;
    m_selected = selected;
    if (m_itemRow) m_itemRow->setSelected(selected);
    if (m_triageLine) m_triageLine->setSelected(selected);
    if (selected) TaskRowAccessible::selectionCame(this);
}

// Compares what is shown with what should be and changes only the difference, so it can run on
// every state change without making the refusal or the question again.
void TaskRow::syncUnder()
{
    auto* content = m_stack->parentWidget();
    // The refusal of the last write on this row.
    std::optional<RefusalText> refusal;
    if (m_tasks.state().writer().refusal() && m_tasks.state().writer().refusal()->key == m_key)
        refusal = m_tasks.state().writer().refusal()->text;
    if (refusal != m_shownRefusal) {
        delete m_refusalLine;
        m_refusalLine = nullptr;
        // Remembered even if the factory returns no widget, so it is not asked again until the
        // refusal itself changes.
        m_shownRefusal = refusal;
        if (refusal && m_views.refusalLine) {
            m_refusalLine = m_views.refusalLine(*refusal);
            if (m_refusalLine) m_stack->insertWidget(1, m_refusalLine);
        }
    }
    // The question where the new focus goes. A #p0 row's home is looked for through every row
    // of the list: only for the row that asks.
    const TaskList::Group* home = confirming() ? homeGroup() : nullptr;
    // The question needs a focus already in the home group; without one there is nothing to place.
    const bool asks = home && home->focus;
    if (asks && !m_placement && m_views.focusPlacement) {
        m_placement = m_views.focusPlacement(m_item, *home->focus);
        if (m_placement) m_stack->addWidget(m_placement);
    } else if (!asks && m_placement) {
        delete m_placement;
        m_placement = nullptr;
    }
    if (auto* detail = static_cast<RowDetail*>(m_detail.data()); detail && detail->actions)
        detail->actions->setVisible(m_form == TaskRowForm::openIdea || !confirming());
    if (content) content->updateGeometry();

    // Invisible while the controller lets the line go.
    if (letGo()) {
        // Zero opacity keeps the row's space in the layout, which hiding would give up.
        // setGraphicsEffect deletes the effect installed before, so making a new one on each pass
        // does not pile them up.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0);
        setGraphicsEffect(effect);
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    syncDatePicker();
    update();
}

void TaskRow::syncDatePicker()
{
    const bool open = pickingDate();
    if (!open) {
        // Deleted later because the call can come from the picker's own callback. Clearing the
        // pointer right after also keeps a later Hide from matching in eventFilter.
        if (m_datePicker) m_datePicker->deleteLater();
        m_datePicker = nullptr;
        return;
    }
    if (m_datePicker || !m_views.snoozeDatePicker) return;
    QPointer<TaskRow> self(this);
    m_datePicker = m_views.snoozeDatePicker([self](std::optional<SnoozeDay> day) {
        if (!self) return;
        // Any answer ends the picking, and only a day writes a snooze. The picking is cleared
        // first, so the Hide that follows finds nothing to clear.
        if (self->m_actions.setPickingSnoozeDate)
            self->m_actions.setPickingSnoozeDate(std::nullopt);
        if (day) self->snoozeUntil(day);
    });
    if (!m_datePicker) return;
    m_datePicker->installEventFilter(this);
    m_datePicker->adjustSize();
    // Below the row, its arrow on the row's bottom edge.
    m_datePicker->move(mapToGlobal(QPoint(0, height())));
    m_datePicker->show();
}

// The check on pickingDate matters when the picking has already moved to another row: clearing it
// without asking would close that row's picker.
void TaskRow::datePickerClosed()
{
    // Dismissing the picker closes it for the row that still holds it.
    if (pickingDate() && m_actions.setPickingSnoozeDate)
        m_actions.setPickingSnoozeDate(std::nullopt);
}

bool TaskRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_datePicker && event->type() == QEvent::Hide) datePickerClosed();
    // The event is only observed and goes on to the base class, so the picker still handles its
    // own Hide.
    return QWidget::eventFilter(watched, event);
}

void TaskRow::paintEvent(QPaintEvent*)
{
    // The background is painted by the row itself, beneath its child widgets. syncUnder calls
    // update() so that a change of the peeked entry is drawn.
    if (!peeked()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = chromeColor(*this, Palette::Name::leaf);
    // Scales the colour's own alpha rather than setting it: an opaque colour ends at 0.1, a half
    // transparent one at 0.05.
    fill.setAlphaF(float(fill.alphaF() * 0.1));
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Metrics::rowRadius(), Metrics::rowRadius());
    painter.fillPath(shape, fill);
}

void TaskRow::contextMenuEvent(QContextMenuEvent* event)
{
    std::unique_ptr<QMenu> made = menu();
    // The base handler ignores the event, so it can travel on to the parent widget.
    if (!made) return QWidget::contextMenuEvent(event);
    PopupMenu::show(std::move(made), event->globalPos());
    event->accept();
}

}  // namespace quorlen
