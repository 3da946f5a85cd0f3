/*
 * Builds the stacks for the stale, snoozed and new choices and refills them in place. A first
 * build and a refill take the same path: begin sets the old parts aside, the fill function for the
 * stack's kind adds parts in the order they show, and settle lays them out and drops what was not
 * taken again. Heads, lines and notes come from the Context's callbacks, and a missing callback
 * leaves its part out. Actions hold copies of the rows they act on and raw pointers to the
 * controllers, which must outlive the stack.
 */
#include "Today/TodayBlocks.h"

#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "TaskRows/SnoozeDatePicker.h"
#include "TaskRows/SnoozeMenuItems.h"
#include "Tasks/ListQueries.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksSnoozes.h"
#include "Tasks/TasksState.h"

#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The stack a block's parts go into, 12 points apart; empty parts add nothing. Filled again
// for newer inputs, it keeps each part whose inputs are the same (a part's key names them,
// with the rows its actions act on) and draws newer lists into the group lines it holds, so a
// change redraws the block it changed and the others stay.
class BlockStack final : public QWidget {
public:
    // Fixed at construction, the kind picks the fill function, so a refill needs no word from the
    // caller on which block it holds.
    enum class Kind { stale, snoozed, fresh };

    BlockStack(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(Metrics::blockSpacing());
    }
    Kind kind() const { return m_kind; }

    // Starts a fill: the parts made before wait to be taken again.
    void begin() { m_before = std::exchange(m_parts, {}); }
    // The part under `key`: the one made before for the same key and rows, else the one `make`
    // makes now (it makes it with this stack as its parent). A made part is kept only when
    // `keeps` takes the newer inputs in; without it, when the key and the rows are the same.
    void add(const QString& key, const std::function<QWidget*()>& make,
             std::vector<IndexedItem> rows = {},
             const std::function<bool(QWidget* made)>& keeps = {})
    {
        // A part with `keeps` matches on its key alone, since it can take new contents in place;
        // one without must match on its rows too. A widget deleted elsewhere reads as null here
        // and is passed over.
        QWidget* part = nullptr;
        const auto found = std::ranges::find_if(m_before, [&](const Part& made) {
            return made.key == key && made.widget && (keeps || made.rows == rows);
        });
        // Erasing the part from m_before stops a second add from using the same widget and stops
        // settle from deleting it. When `keeps` says no, the old part stays there for settle to
        // remove, and its replacement is made below.
        if (found != m_before.end() && (!keeps || keeps(found->widget))) {
            part = found->widget;
            m_before.erase(found);
        }
        if (!part) part = make();
        // A null from `make` stores no entry, so the layout gets no gap and the next fill asks for
        // the part again.
        if (part) m_parts.push_back({key, part, std::move(rows)});
    }
    // Ends a fill: the parts in order, the ones not taken again let go of.
    void settle()
    {
        while (QLayoutItem* item = m_column->takeAt(0)) delete item;
        // The loop above deletes layout items, not their widgets, so kept parts can go back in
        // here in the order of this fill.
        for (const Part& part : m_parts) m_column->addWidget(part.widget);
        for (const Part& left : m_before)
            if (left.widget) {
                // deleteLater waits for the event loop, and until then the part would still be
                // drawn, outside the layout; hiding removes it from view at once. The delay also
                // lets a button inside the part finish the click that led to this refill.
                left.widget->hide();
                left.widget->deleteLater();
            }
        m_before.clear();
    }

private:
    struct Part {
        QString key;
        QPointer<QWidget> widget;
        // Compared only for parts without `keeps`; group lines and the cold drafts store none.
        std::vector<IndexedItem> rows;
    };

    Kind m_kind;
    QVBoxLayout* m_column;
    std::vector<Part> m_parts;
    std::vector<Part> m_before;
};

QWidget* note(const TodayBlocks::Context& context, const QString& text, QWidget* parent)
{
    return context.emptyNote ? context.emptyNote(text, parent) : nullptr;
}

// Mind the parameter order: here `open` comes before the symbol and tint, while Context::head
// takes it after them.
QWidget* head(const TodayBlocks::Context& context, const QString& title,
              const std::optional<QString>& why, std::vector<Choice> actions,
              std::function<void()> open = {}, std::optional<QString> symbol = std::nullopt,
              Palette::Name tint = Palette::Name::dim, QWidget* parent = nullptr)
{
    if (!context.head) return nullptr;
    return context.head(title, why, std::move(actions), symbol, tint, std::move(open), parent);
}

// Whether an empty block says so: always with a search, and once the library caught up.
bool notes(const TodayBlocks::Context& context)
{
    // Until the library has caught up, an empty list may only mean that rows are still to come, so
    // the block stays blank rather than claim there is nothing.
    return context.searching || !context.tasks.state().library().catchingUp();
}

SnoozeContext snoozeContext(const TodayBlocks::Context& context)
{
    // The callback below can run after this function's caller is done, so it holds the tasks state
    // by pointer and does not touch `context`.
    const TasksState* tasks = &context.tasks.state();
    return SnoozeContext{
        context.preferences.snoozeFor(), context.clock.now(), Calendar::current(),
        [tasks](const SnoozeDay& day) { return tasks->snoozes().snoozeDayText(day); }};
}

}  // namespace

QString TodayBlocks::staleReason(int days)
{
    return u"over "_s + QString::number(days) + u" days"_s;
}

// 2 rows and 1 copy give "2 done tasks, 1 old copy"; 0 rows and 3 copies give "3 old copies"; two
// zeros give an empty string.
QString TodayBlocks::finishedReason(qsizetype rows, qsizetype copies)
{
    QStringList parts;
    if (rows != 0)
        parts << QString::number(rows) + u" done "_s + (rows == 1 ? u"task"_s : u"tasks"_s);
    if (copies != 0)
        parts << QString::number(copies) + u" old "_s + (copies == 1 ? u"copy"_s : u"copies"_s);
    return parts.join(u", "_s);
}

// Passes no cut date, unlike the stale block, so drafts are not held back by age. The result is
// not wrapped in a BlockStack and may be null, which the caller must allow for.
QWidget* TodayBlocks::todayDrafts(const Context& context, QWidget* parent)
{
    // The drafts come from the posts controller; without drafts the page says so.
    if (context.drafts)
        if (QWidget* cards = context.drafts(std::nullopt, parent)) return cards;
    if (!notes(context)) return nullptr;
    return note(context, u"No drafts."_s, parent);
}

namespace {

using Stack = BlockStack;

// A part of the list drawn as group lines under `key`: lines made before take the newer part
// in place, keeping the rows that did not change.
void addLines(const TodayBlocks::Context& context, Stack& stack, const QString& key,
              const TaskList& part, const TaskList::Scope& scope,
              const std::optional<TasksRow>& selection)
{
    // The part is copied into shared ownership, so a callback that holds on to it does not depend
    // on the locals of the fill function.
    const auto shared = std::make_shared<const TaskList>(part);
    stack.add(
        key,
        [&]() -> QWidget* {
            if (!context.groupLines) return nullptr;
            return context.groupLines(shared, scope, selection, &stack);
        },
        {},
        [&](QWidget* made) {
            // A missing `relist` counts as a refusal, and add then makes the lines anew.
            return context.relist && context.relist(made, shared, scope, selection);
        });
}

// The text is the key: an unchanged note stays, while going from "Nothing snoozed." to "No
// matching tasks." as a search starts makes a new one.
void addNote(const TodayBlocks::Context& context, Stack& stack, const QString& text)
{
    stack.add(u"note:"_s + text, [&] { return note(context, text, &stack); });
}

// A head under a key naming its title, reason and symbol; `rows` are the rows its actions act
// on, `more` names any other input they read.
void addHead(const TodayBlocks::Context& context, Stack& stack, const QString& title,
             const std::optional<QString>& why, std::vector<Choice> actions,
             std::vector<IndexedItem> rows, const QString& more = {},
             std::function<void()> open = {}, std::optional<QString> symbol = std::nullopt,
             Palette::Name tint = Palette::Name::dim)
{
    // A kept head keeps its old actions and the new ones are dropped, so whatever the actions
    // depend on must show in this key or in `rows`. Functions cannot be compared, so `open` counts
    // only as present or not. "Waking" with "soonest first", no symbol and no link gives those two
    // lines after "head:", an empty line, the tint's number and two more empty lines.
    const QString key = u"head:"_s + title + u'\n' + why.value_or(QString()) + u'\n' +
                        symbol.value_or(QString()) + u'\n' + QString::number(int(tint)) + u'\n' +
                        (open ? u"opens"_s : QString()) + u'\n' + more;
    stack.add(
        key,
        [&] {
            // Moving `actions` and `open` out works because add calls this at most once, and
            // before addHead returns.
            return head(context, title, why, std::move(actions), std::move(open), symbol, tint,
                        &stack);
        },
        std::move(rows));
}

void fillStale(const TodayBlocks::Context& context, Stack& stack,
               const TodayBlocks::SharedList& list, const TaskList::Scope& scope,
               const std::optional<TasksRow>& selection)
{
    const TasksHandle tasks = context.tasks;
    const QDateTime now = context.clock.now();
    // A null list reads as no stale rows. Further down, *list is used only when `rows` is not
    // empty, which keeps the null case away from it.
    const std::vector<IndexedItem> rows =
        list ? ListQueries::listRows(*list) : std::vector<IndexedItem>();
    const std::optional<TaskList> failed =
        tasks.state().focusQueue().failedBlock(context.within, now);
    const std::vector<IndexedItem> finished = tasks.state().todayFinished(context.within);
    const qsizetype copies = context.clipboard && context.clipboard->oldCopies
                                 ? context.clipboard->oldCopies(context.within)
                                 : 0;
    // One limit serves both the heads' wording and the drafts' cut. With 14 days the cut lies 14 *
    // 86400 = 1209600 seconds before `now`; the qint64 cast matters because the product would
    // overflow a 32-bit int from 24856 days on.
    const int days = context.preferences.staleDays();

    // Drafts not touched for as long as a task takes to go stale have gone cold.
    QWidget* cold =
        context.drafts ? context.drafts(now.addSecs(-qint64(days) * 86400), &stack) : nullptr;
    // `cold` is made as a child of the stack before this test, so it has to count here: returning
    // while one exists would leave it outside the layout.
    if (rows.empty() && !cold && !failed && finished.empty() && copies == 0) {
        if (notes(context))
            addNote(context, stack,
                    context.searching ? u"No matching tasks."_s : u"Nothing has gone stale."_s);
        return;
    }
    if (!rows.empty()) {
        // Held weakly because the menu's date entry may be chosen after the stack is gone; then no
        // picker opens.
        QPointer<BlockStack> owner(&stack);
        TaskIntents* intents = &tasks.intents();
        // Works on a copy of the rows shown at this fill. When a later fill has other rows, the
        // row check in add replaces the head, and this action with it.
        const auto snoozeAll = [intents, rows](const std::optional<SnoozeDay>& day) {
            intents->snoozeAll(rows, day);
        };
        const SnoozeContext snoozing = snoozeContext(context);
        // The plain action does nothing; the work goes through `menu`, set below, which builds a
        // new menu on each call and hands its ownership to the caller.
        Choice snooze{u"Snooze All"_s, [] {}, true, u"Snooze each of these tasks"_s, {}};
        const Calendar calendar = Calendar::current();
        snooze.menu = [snoozeAll, snoozing, owner, now, calendar]() {
            auto menu = std::make_unique<QMenu>();
            const auto pickDate = [snoozeAll, owner, now, calendar] {
                if (!owner) return;
                // The picker closes itself; a day picked snoozes every stale row in one write.
                auto* picker = new SnoozeDatePicker(
                    [snoozeAll](std::optional<SnoozeDay> day) {
                        // The picker can report no day. That is dropped here, because snoozeAll
                        // accepts an empty day and would pass it on to the controller.
                        if (day) snoozeAll(day);
                    },
                    now, calendar, owner);
                // Without this, each closed picker would stay behind as a child of the stack for
                // as long as the stack lives.
                picker->setAttribute(Qt::WA_DeleteOnClose);
                picker->popUp(owner->mapToGlobal(QPoint(0, 0)));
            };
            SnoozeMenuItems(snoozeAll, pickDate, false).addTo(*menu, snoozing);
            return menu;
        };
        Choice squash{u"Squash Stale"_s,
                      [intents, rows] { intents->squashStale(rows); },
                      true,
                      u"Hide these from Today until their lines change"_s,
                      {}};
        // The snooze menu reads the moment it was made at and the snooze length.
        const QString moment = now.toString(u"yyyy-MM-ddTHH:mm"_s) + u' ' +
                               QString::number(int(context.preferences.snoozeFor()));
        // With `moment` in the key, a refill at 09:15 replaces a head made at 09:14 even if its
        // rows are equal, so the menu does not count from an old time. Within the same minute the
        // head stays.
        addHead(context, stack, u"Stale"_s, TodayBlocks::staleReason(days), {snooze, squash}, rows,
                moment);
        addLines(context, stack, u"lines:stale"_s, *list, scope, selection);
    }
    if (cold) {
        addHead(context, stack, u"Gone cold"_s, u"drafts, "_s + TodayBlocks::staleReason(days), {},
                {});
        // The wrapper insets the cards at both sides. Its layout also takes the cards over from
        // the stack, so when settle drops an old wrapper its cards go with it.
        auto* inset = new QWidget(&stack);
        inset->setObjectName(u"coldDrafts"_s);
        auto* row = new QVBoxLayout(inset);
        row->setContentsMargins(Metrics::scaled(12), 0, Metrics::scaled(12), 0);
        row->addWidget(cold);
        // The cards are made for every fill: the newer ones take the place.
        stack.add(
            u"coldDrafts"_s, [inset] { return inset; }, {}, [](QWidget*) { return false; });
    }
    if (failed) {
        TaskIntents* intents = &tasks.intents();
        const std::vector<IndexedItem> failedRows = ListQueries::listRows(*failed);
        Choice focus{u"Focus"_s,
                     [intents, failedRows] { intents->focusFailed(failedRows); },
                     true,
                     std::nullopt,
                     {}};
        addHead(context, stack, u"Failed tests"_s, std::nullopt, {focus}, failedRows);
        // These lines are made without a selection, even when `selection` is set.
        addLines(context, stack, u"lines:failed"_s, *failed, scope, std::nullopt);
    }
    // The squash action dereferences `history`, so this head needs a clipboard history even when
    // there are only finished tasks to clear.
    if (context.clipboard && context.clipboard->history && (!finished.empty() || copies != 0)) {
        TaskIntents* intents = &tasks.intents();
        TodaySquash::Copies* history = context.clipboard->history;
        const std::optional<RootPath> within = context.within;
        Choice squash{u"Squash"_s,
                      [intents, finished, history, within, draft = context.draft] {
                          // The draft is asked for at the click, so the one in progress then is
                          // passed on; the rows and the scope are those of the fill.
                          intents->squashToday(finished, *history, draft ? draft() : std::nullopt,
                                               within);
                      },
                      true,
                      u"Squash these, as Squash in Today does"_s,
                      {}};
        // The scope joins the key because the action captures `within`: switching to another
        // project with equal rows and counts must still bring a new head.
        addHead(context, stack, u"Finished"_s,
                TodayBlocks::finishedReason(qsizetype(finished.size()), copies), {squash}, finished,
                within ? within->root + u'/' + within->path : QString());
    }
}

void fillSnoozed(const TodayBlocks::Context& context, Stack& stack,
                 const TodayBlocks::SharedList& list, const TaskList::Scope& scope,
                 const std::optional<TasksRow>& selection)
{
    const TasksHandle tasks = context.tasks;
    // Added before the test for an empty block below, so this line can stand above the empty note.
    // A new text means a new key and so a new line.
    if (const auto& unsnoozed = tasks.state().snoozes().unsnoozed();
        unsnoozed && context.unsnoozedLine) {
        const QString text = unsnoozed->text;
        stack.add(u"unsnoozed:"_s + text, [&] { return context.unsnoozedLine(text, &stack); });
    }

    // The unnamed block becomes the waking part and "no-date" the undated one; a null list gives
    // neither.
    const std::optional<TaskList> waking = list ? list->block(std::nullopt) : std::nullopt;
    const std::optional<TaskList> noDate = list ? list->block(u"no-date"_s) : std::nullopt;
    if (!waking && !noDate) {
        if (notes(context))
            addNote(context, stack,
                    context.searching ? u"No matching tasks."_s : u"Nothing snoozed."_s);
        return;
    }
    const bool today = context.state.tab() == PanelState::Tab::today;
    std::function<void()> open;
    if (today) {
        PanelState* state = &context.state;
        // The snoozed choice is made before the tab switch, so the Tasks tab comes up with it
        // already set.
        open = [state] {
            state->showSnoozed();
            state->setTab(PanelState::Tab::tasks);
        };
    }
    if (waking) {
        if (today)
            addHead(context, stack, u"Waking this week"_s, std::nullopt, {}, {}, {}, open);
        else
            addHead(context, stack, u"Waking"_s, u"soonest first"_s, {}, {});
        addLines(context, stack, u"lines:waking"_s, *waking, scope, selection);
    }
    if (noDate) {
        if (today) {
            TaskIntents* intents = &tasks.intents();
            // Only Today's head offers the squash. The same rows go to addHead below, so a changed
            // list gets a head whose action covers the new rows.
            const std::vector<IndexedItem> rows = ListQueries::listRows(*noDate);
            Choice squash{u"Squash Stale"_s,
                          [intents, rows] { intents->squashStale(rows); },
                          true,
                          u"Hide these from Snoozed until their lines change"_s,
                          {}};
            addHead(context, stack, u"Snoozed long"_s,
                    u"no date, "_s + TodayBlocks::staleReason(context.preferences.staleDays()),
                    {squash}, rows, {}, open);
        } else {
            addHead(context, stack, u"No date"_s, u"oldest first"_s, {}, {});
        }
        addLines(context, stack, u"lines:noDate"_s, *noDate, scope, selection);
    }
}

// Unlike the other two fills this one adds no empty note: a null list, or one with neither block,
// leaves the stack without parts.
void fillFresh(const TodayBlocks::Context& context, Stack& stack,
               const TodayBlocks::SharedList& list, const TaskList::Scope& scope,
               const std::optional<TasksRow>& selection)
{
    if (!list) return;
    if (const auto unsnoozed = list->block(u"unsnooze"_s)) {
        addHead(context, stack, u"Unsnoozed today"_s, std::nullopt, {}, {}, {}, {}, u"sunrise"_s,
                Palette::Name::sage);
        addLines(context, stack, u"lines:unsnoozed"_s, *unsnoozed, scope, selection);
    }
    if (const auto changed = list->block(std::nullopt)) {
        addHead(context, stack, u"Changed today"_s, std::nullopt, {}, {});
        addLines(context, stack, u"lines:changed"_s, *changed, scope, selection);
    }
}

using Fill = void (*)(const TodayBlocks::Context&, Stack&, const TodayBlocks::SharedList&,
                      const TaskList::Scope&, const std::optional<TasksRow>&);

Fill fillOf(Stack::Kind kind)
{
    switch (kind) {
        case Stack::Kind::stale:
            return fillStale;
        case Stack::Kind::snoozed:
            return fillSnoozed;
        case Stack::Kind::fresh:
            return fillFresh;
    }
    // Reached only by a value outside the enum, since each of the three kinds returns above.
    return fillFresh;
}

QWidget* made(Stack::Kind kind, const TodayBlocks::Context& context,
              const TodayBlocks::SharedList& list, const TaskList::Scope& scope,
              const std::optional<TasksRow>& selection, QWidget* parent)
{
    // A new stack has no earlier parts, so begin sets nothing aside and each part is made; refill
    // runs the same steps on a stack that has some.
    auto* stack = new BlockStack(kind, parent);
    stack->begin();
    fillOf(kind)(context, *stack, list, scope, selection);
    stack->settle();
    return stack;
}

}  // namespace

QWidget* TodayBlocks::staleBlocks(const Context& context, const SharedList& list,
                                  const TaskList::Scope& scope,
                                  const std::optional<TasksRow>& selection, QWidget* parent)
{
    return made(Stack::Kind::stale, context, list, scope, selection, parent);
}

QWidget* TodayBlocks::snoozedBlocks(const Context& context, const SharedList& list,
                                    const TaskList::Scope& scope,
                                    const std::optional<TasksRow>& selection, QWidget* parent)
{
    return made(Stack::Kind::snoozed, context, list, scope, selection, parent);
}

QWidget* TodayBlocks::newBlocks(const Context& context, const SharedList& list,
                                const TaskList::Scope& scope,
                                const std::optional<TasksRow>& selection, QWidget* parent)
{
    return made(Stack::Kind::fresh, context, list, scope, selection, parent);
}

bool TodayBlocks::refill(QWidget* blocks, const Context& context, const SharedList& list,
                         const TaskList::Scope& scope, const std::optional<TasksRow>& selection)
{
    // BlockStack has no Q_OBJECT macro, so qobject_cast could not tell it apart. dynamic_cast
    // gives null for another widget and for a null `blocks`, and the false returned then leaves
    // the widget untouched.
    auto* stack = dynamic_cast<BlockStack*>(blocks);
    if (!stack) return false;
    stack->begin();
    fillOf(stack->kind())(context, *stack, list, scope, selection);
    stack->settle();
    return true;
}

}  // namespace quorlen
