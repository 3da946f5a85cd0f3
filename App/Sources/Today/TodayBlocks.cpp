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

// The stack a block's parts go into, 12 points apart; empty parts add nothing.
class BlockStack final : public QWidget {
public:
    explicit BlockStack(QWidget* parent) : QWidget(parent)
    {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(Metrics::blockSpacing());
    }
    void add(QWidget* part)
    {
        if (part) m_column->addWidget(part);
    }

private:
    QVBoxLayout* m_column;
};

QWidget* note(const TodayBlocks::Context& context, const QString& text, QWidget* parent)
{
    return context.emptyNote ? context.emptyNote(text, parent) : nullptr;
}

QWidget* head(const TodayBlocks::Context& context, const QString& title,
              const std::optional<QString>& why, std::vector<Choice> actions,
              std::function<void()> open = {}, std::optional<QString> symbol = std::nullopt,
              Palette::Name tint = Palette::Name::dim, QWidget* parent = nullptr)
{
    if (!context.head) return nullptr;
    return context.head(title, why, std::move(actions), symbol, tint, std::move(open), parent);
}

QWidget* lines(const TodayBlocks::Context& context, const TaskList& part,
               const TaskList::Scope& scope, const std::optional<TasksRow>& selection,
               QWidget* parent)
{
    if (!context.groupLines) return nullptr;
    return context.groupLines(std::make_shared<const TaskList>(part), scope, selection, parent);
}

// Whether an empty block says so: always with a search, and once the library caught up.
bool notes(const TodayBlocks::Context& context)
{
    return context.searching || !context.tasks.state().library().catchingUp();
}

SnoozeContext snoozeContext(const TodayBlocks::Context& context)
{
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

QString TodayBlocks::finishedReason(qsizetype rows, qsizetype copies)
{
    QStringList parts;
    if (rows != 0)
        parts << QString::number(rows) + u" done "_s + (rows == 1 ? u"task"_s : u"tasks"_s);
    if (copies != 0)
        parts << QString::number(copies) + u" old "_s + (copies == 1 ? u"copy"_s : u"copies"_s);
    return parts.join(u", "_s);
}

QWidget* TodayBlocks::todayDrafts(const Context& context, QWidget* parent)
{
    // The drafts come from the posts controller; without drafts the page says so.
    if (context.drafts)
        if (QWidget* cards = context.drafts(std::nullopt, parent)) return cards;
    if (!notes(context)) return nullptr;
    return note(context, u"No drafts."_s, parent);
}

QWidget* TodayBlocks::staleBlocks(const Context& context, const SharedList& list,
                                  const TaskList::Scope& scope,
                                  const std::optional<TasksRow>& selection, QWidget* parent)
{
    const TasksHandle tasks = context.tasks;
    const QDateTime now = context.clock.now();
    const std::vector<IndexedItem> rows =
        list ? ListQueries::listRows(*list) : std::vector<IndexedItem>();
    const std::optional<TaskList> failed =
        tasks.state().focusQueue().failedBlock(context.within, now);
    const std::vector<IndexedItem> finished = tasks.state().todayFinished(context.within);
    const qsizetype copies = context.clipboard && context.clipboard->oldCopies
                                 ? context.clipboard->oldCopies(context.within)
                                 : 0;
    const int days = context.preferences.staleDays();

    auto* stack = new BlockStack(parent);
    // Drafts not touched for as long as a task takes to go stale have gone cold.
    QWidget* cold =
        context.drafts ? context.drafts(now.addSecs(-qint64(days) * 86400), stack) : nullptr;
    if (rows.empty() && !cold && !failed && finished.empty() && copies == 0) {
        if (notes(context))
            stack->add(note(
                context, context.searching ? u"No matching tasks."_s : u"Nothing has gone stale."_s,
                stack));
        return stack;
    }
    if (!rows.empty()) {
        QPointer<BlockStack> owner(stack);
        TaskIntents* intents = &tasks.intents();
        const auto snoozeAll = [intents, rows](const std::optional<SnoozeDay>& day) {
            intents->snoozeAll(rows, day);
        };
        const SnoozeContext snoozing = snoozeContext(context);
        Choice snooze{u"Snooze All"_s, [] {}, true, u"Snooze each of these tasks"_s, {}};
        const Calendar calendar = Calendar::current();
        snooze.menu = [snoozeAll, snoozing, owner, now, calendar]() {
            auto menu = std::make_unique<QMenu>();
            const auto pickDate = [snoozeAll, owner, now, calendar] {
                if (!owner) return;
                // The picker closes itself; a day picked snoozes every stale row in one write.
                auto* picker = new SnoozeDatePicker(
                    [snoozeAll](std::optional<SnoozeDay> day) {
                        if (day) snoozeAll(day);
                    },
                    now, calendar, owner);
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
        stack->add(head(context, u"Stale"_s, staleReason(days), {snooze, squash}, {}, std::nullopt,
                        Palette::Name::dim, stack));
        stack->add(lines(context, *list, scope, selection, stack));
    }
    if (cold) {
        stack->add(head(context, u"Gone cold"_s, u"drafts, "_s + staleReason(days), {}, {},
                        std::nullopt, Palette::Name::dim, stack));
        auto* inset = new QWidget(stack);
        inset->setObjectName(u"coldDrafts"_s);
        auto* row = new QVBoxLayout(inset);
        row->setContentsMargins(Metrics::scaled(12), 0, Metrics::scaled(12), 0);
        row->addWidget(cold);
        stack->add(inset);
    }
    if (failed) {
        TaskIntents* intents = &tasks.intents();
        const std::vector<IndexedItem> failedRows = ListQueries::listRows(*failed);
        Choice focus{u"Focus"_s,
                     [intents, failedRows] { intents->focusFailed(failedRows); },
                     true,
                     std::nullopt,
                     {}};
        stack->add(head(context, u"Failed tests"_s, std::nullopt, {focus}, {}, std::nullopt,
                        Palette::Name::dim, stack));
        stack->add(lines(context, *failed, scope, std::nullopt, stack));
    }
    if (context.clipboard && context.clipboard->history && (!finished.empty() || copies != 0)) {
        TaskIntents* intents = &tasks.intents();
        TodaySquash::Copies* history = context.clipboard->history;
        const std::optional<RootPath> within = context.within;
        Choice squash{u"Squash"_s,
                      [intents, finished, history, within, draft = context.draft] {
                          intents->squashToday(finished, *history, draft ? draft() : std::nullopt,
                                               within);
                      },
                      true,
                      u"Squash these, as Squash in Today does"_s,
                      {}};
        stack->add(head(context, u"Finished"_s, finishedReason(qsizetype(finished.size()), copies),
                        {squash}, {}, std::nullopt, Palette::Name::dim, stack));
    }
    return stack;
}

QWidget* TodayBlocks::snoozedBlocks(const Context& context, const SharedList& list,
                                    const TaskList::Scope& scope,
                                    const std::optional<TasksRow>& selection, QWidget* parent)
{
    const TasksHandle tasks = context.tasks;
    auto* stack = new BlockStack(parent);
    if (const auto& unsnoozed = tasks.state().snoozes().unsnoozed();
        unsnoozed && context.unsnoozedLine)
        stack->add(context.unsnoozedLine(unsnoozed->text, stack));

    const std::optional<TaskList> waking = list ? list->block(std::nullopt) : std::nullopt;
    const std::optional<TaskList> noDate = list ? list->block(u"no-date"_s) : std::nullopt;
    if (!waking && !noDate) {
        if (notes(context))
            stack->add(note(context,
                            context.searching ? u"No matching tasks."_s : u"Nothing snoozed."_s,
                            stack));
        return stack;
    }
    const bool today = context.state.tab() == PanelState::Tab::today;
    std::function<void()> open;
    if (today) {
        PanelState* state = &context.state;
        open = [state] {
            state->showSnoozed();
            state->setTab(PanelState::Tab::tasks);
        };
    }
    if (waking) {
        stack->add(today ? head(context, u"Waking this week"_s, std::nullopt, {}, open,
                                std::nullopt, Palette::Name::dim, stack)
                         : head(context, u"Waking"_s, u"soonest first"_s, {}, {}, std::nullopt,
                                Palette::Name::dim, stack));
        stack->add(lines(context, *waking, scope, selection, stack));
    }
    if (noDate) {
        if (today) {
            TaskIntents* intents = &tasks.intents();
            const std::vector<IndexedItem> rows = ListQueries::listRows(*noDate);
            Choice squash{u"Squash Stale"_s,
                          [intents, rows] { intents->squashStale(rows); },
                          true,
                          u"Hide these from Snoozed until their lines change"_s,
                          {}};
            stack->add(head(context, u"Snoozed long"_s,
                            u"no date, "_s + staleReason(context.preferences.staleDays()), {squash},
                            open, std::nullopt, Palette::Name::dim, stack));
        } else {
            stack->add(head(context, u"No date"_s, u"oldest first"_s, {}, {}, std::nullopt,
                            Palette::Name::dim, stack));
        }
        stack->add(lines(context, *noDate, scope, selection, stack));
    }
    return stack;
}

QWidget* TodayBlocks::newBlocks(const Context& context, const SharedList& list,
                                const TaskList::Scope& scope,
                                const std::optional<TasksRow>& selection, QWidget* parent)
{
    auto* stack = new BlockStack(parent);
    if (!list) return stack;
    if (const auto unsnoozed = list->block(u"unsnooze"_s)) {
        stack->add(head(context, u"Unsnoozed today"_s, std::nullopt, {}, {}, u"sunrise"_s,
                        Palette::Name::sage, stack));
        stack->add(lines(context, *unsnoozed, scope, selection, stack));
    }
    if (const auto changed = list->block(std::nullopt)) {
        stack->add(head(context, u"Changed today"_s, std::nullopt, {}, {}, std::nullopt,
                        Palette::Name::dim, stack));
        stack->add(lines(context, *changed, scope, selection, stack));
    }
    return stack;
}

}  // namespace quorlen
