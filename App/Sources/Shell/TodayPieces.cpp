/*
 * Builds the Today page's blocks, a project's page and the focus detail page by handing them
 * callbacks that create the widgets they embed. addTo() takes the group-lines, select and relist
 * slots out of the page's slots and fills the block slots with lambdas built on them, so those
 * three have to be set before it runs. A block slot makes a fresh context from the panel state
 * each time it is called. The lambdas hold plain pointers to the objects in Parts, which must
 * outlive the pages that use them.
 */
#include "Shell/TodayPieces.h"

#include "FileManagerReveal.h"
#include "Model/Clock.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Panel/PanelState.h"
#include "Posts/DraftCards.h"
#include "Preview/PreviewDeck.h"
#include "Preview/PreviewNote.h"
#include "Rows/ItemMarker.h"
#include "Rows/TaggedTextParsed.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"
#include "Today/EmptyNote.h"
#include "Today/FocusDetail.h"
#include "Today/FocusMenu.h"
#include "Today/ProjectNext.h"
#include "Today/SlimFocus.h"
#include "Today/StackBox.h"
#include "Today/StaleBlockHead.h"
#include "Today/TickAllAsk.h"
#include "Today/TodayBlocks.h"
#include "Today/UnsnoozedLine.h"

#include <QLocale>
#include <QPointer>

#include <limits>

namespace quorlen {

namespace {

// The page that holds a piece, for its line limit and growth.
TasksView* pageOf(QWidget* widget)
{
    // The walk starts with the widget itself and gives null when neither it nor an ancestor is a
    // page, so callers have to allow for a piece that stands outside one.
    for (QWidget* at = widget; at; at = at->parentWidget())
        if (auto* page = qobject_cast<TasksView*>(at)) return page;
    return nullptr;
}

}  // namespace

TodayPieces::TodayPieces(Parts parts, QObject* parent) : QObject(parent), m_parts(parts) {}

TodayPieces::~TodayPieces() = default;

void TodayPieces::reveal(const QUrl& url)
{
    // Made on the first reveal and kept for later ones. The result handed to the callback is
    // ignored.
    if (!m_reveal) m_reveal = std::make_unique<FileManagerReveal>();
    m_reveal->show(url, [](bool) {});
}

void TodayPieces::addTo(TasksView::Slots& pieces)
{
    // Copies, so the lambdas below keep the slots as they are at this moment; setting
    // pieces.groupLines afterwards does not reach them.
    const auto groupLines = pieces.groupLines;
    const auto select = pieces.select;
    const auto relist = pieces.relist;
    // Taken as pointers so that the by-value captures below copy an address and not the object.
    // The block slots then use these locals and do not refer to this TodayPieces.
    PanelState* state = &m_parts.state;
    TasksController* tasks = &m_parts.tasks;
    Preferences* preferences = &m_parts.preferences;
    const Clock* clock = &m_parts.clock;
    const auto draft = m_parts.draft;
    const auto posts = m_parts.posts;

    const auto context = [=](QWidget* parent) {
        const bool searching = !state->query().isEmpty();
        std::optional<RootPath> within;
        // The blocks are narrowed to the pick only on the Today tab and while pickName() yields
        // something; on another tab `within` stays empty even if a pick exists.
        if (state->tab() == PanelState::Tab::today && state->pickName()) within = state->pick();
        TodayBlocks::Context made{*state, *tasks, *preferences, *clock, within, searching};
        made.draft = draft;
        made.drafts = [posts, state, clock, within](const std::optional<QDateTime>& before,
                                                    QWidget* into) -> QWidget* {
            // Asked for at each call, because the controller may be made after this context. With
            // no controller, or with no matching group, the answer is null and no empty card
            // widget is made.
            PostsController* controller = posts ? posts() : nullptr;
            if (!controller) return nullptr;
            const auto& groups = controller->allDrafts(within, before);
            if (groups.empty()) return nullptr;
            // The cards get a function that reads the clock when called, not the time at which
            // they were built.
            return new DraftCards(
                groups, *controller, *state, before.has_value(), [clock] { return clock->now(); },
                into);
        };
        // The block's lines with the page's line limit and growth.
        const auto argsOf = [parent](const TodayBlocks::SharedList& list,
                                     const TaskList::Scope& scope,
                                     const std::optional<TasksRow>& selection) {
            // Looked up from the context's parent when lines are asked for, not when the context
            // is made, so the parent must still exist then. Outside a page the limit stays at
            // Grown::first, and there is no pick and no grow callback.
            TasksView* page = pageOf(parent);
            TasksView::GroupLinesArgs args{list, scope, selection, TodayPageModel::Grown::first,
                                           {},   {}};
            if (page) {
                args.limit = page->lineLimit();
                args.pick = page->focusPick();
                // The callback may be kept longer than the page lives. QPointer becomes null when
                // the page is deleted, and the growth is then dropped instead of reaching a dead
                // widget.
                args.grow = [page = QPointer<TasksView>(page)](int lines) {
                    if (page) page->grow(lines);
                };
            }
            return args;
        };
        made.groupLines = [groupLines, argsOf](
                              const TodayBlocks::SharedList& list, const TaskList::Scope& scope,
                              const std::optional<TasksRow>& selection, QWidget* into) -> QWidget* {
            if (!groupLines) return nullptr;
            return groupLines(argsOf(list, scope, selection), into);
        };
        // Answers false when the page has no relist slot, and otherwise whatever that slot reports
        // for the same arguments that fresh lines would get.
        made.relist = [relist, argsOf](QWidget* lines, const TodayBlocks::SharedList& list,
                                       const TaskList::Scope& scope,
                                       const std::optional<TasksRow>& selection) {
            return relist && relist(lines, argsOf(list, scope, selection));
        };
        made.head = [](const QString& title, const std::optional<QString>& why,
                       std::vector<Choice> actions, const std::optional<QString>& symbol,
                       Palette::Name tint, std::function<void()> open, QWidget* into) {
            return new StaleBlockHead(title, why, std::move(actions), symbol, tint, std::move(open),
                                      into);
        };
        made.emptyNote = [](const QString& text, QWidget* into) {
            return new EmptyNote(text, std::nullopt, into);
        };
        made.unsnoozedLine = [tasks](const QString& text, QWidget* into) {
            return new UnsnoozedLine(text, tasks->intents(), into);
        };
        return made;
    };

    // In this slot and the ones below, `parent` serves twice: as the parent of the new widget and
    // as the place where the search for the page's line limit starts.
    pieces.todayDrafts = [context](QWidget* parent) {
        return TodayBlocks::todayDrafts(context(parent), parent);
    };
    pieces.staleBlocks = [context](const TasksView::BlockArgs& args, QWidget* parent) {
        return TodayBlocks::staleBlocks(context(parent), args.list, args.scope, args.selection,
                                        parent);
    };
    pieces.snoozedBlocks = [context](const TasksView::BlockArgs& args, QWidget* parent) {
        return TodayBlocks::snoozedBlocks(context(parent), args.list, args.scope, args.selection,
                                          parent);
    };
    pieces.newBlocks = [context](const TasksView::BlockArgs& args, QWidget* parent) {
        return TodayBlocks::newBlocks(context(parent), args.list, args.scope, args.selection,
                                      parent);
    };
    // Refills blocks that already exist, so the blocks widget itself stands in as the context's
    // parent and the page is found among its ancestors.
    pieces.reblock = [context](QWidget* blocks, const TasksView::BlockArgs& args) {
        return TodayBlocks::refill(blocks, context(blocks), args.list, args.scope, args.selection);
    };

    ItemActions* actions = &m_parts.actions;
    // Unlike the blocks, a project page never looks up the Today page, so that page's line limit
    // and growth do not apply to it.
    pieces.projectNext = [=](const RootPath& project, QWidget* parent) -> QWidget* {
        ProjectNext::Views views;
        views.groupLines =
            [groupLines](const std::shared_ptr<const TaskList>& list, const TaskList::Scope& scope,
                         const std::optional<TasksRow>& selection, QWidget* into) -> QWidget* {
            if (!groupLines) return nullptr;
            // The project's whole list: no row cap, nothing to grow.
            return groupLines(
                TasksView::GroupLinesArgs{
                    list, scope, selection, std::numeric_limits<int>::max(), [](int) {}, {}},
                into);
        };
        views.select = select;
        views.rowViews = RowViewsFactory::make(*actions, state);
        return new ProjectNext(project, *state, *tasks, *clock, views, parent);
    };
}

// Makes a new page at each call. The reveal and preview callbacks capture this object, so it must
// outlive the page; the other callbacks need only the controller and the actions.
QWidget* TodayPieces::focusDetail(QWidget* parent)
{
    TasksController* tasks = &m_parts.tasks;
    ItemActions* actions = &m_parts.actions;
    FocusDetail::Views views;
    views.slimFocus = [tasks](const IndexedItem& item, std::function<void()> finish,
                              QWidget* into) -> QWidget* {
        // One of three things is drawn beside the focus. With fileFocus and its p0s set it is a
        // blank spacer 18 wide with nothing to tick; without fileFocus it is a marker that calls
        // `finish`; with fileFocus but no p0s it is a stack box for the open tasks.
        SlimFocus::MakeBox box;
        if (item.fileFocus && item.fileFocus->p0s) {
            box = [](QWidget* at) {
                auto* space = new QWidget(at);
                space->setFixedSize(18, 1);
                return space;
            };
        } else if (!item.fileFocus) {
            box = [tasks, item, finish](QWidget* at) -> QWidget* {
                // Kind, status and spoken text all come from the item as the completion draws it,
                // not from the captured `item`, so the mark and what is read aloud agree.
                const IndexedItem drawn = tasks->completion().drawn(item);
                auto* marker =
                    new ItemMarker(drawn.item.kind, drawn.item.status == ItemStatus::done,
                                   std::nullopt, finish, at);
                marker->setSubject(TaggedTextParsed::spoken(drawn.item.displayText()));
                return marker;
            };
        } else {
            box = [tasks, item](QWidget* at) -> QWidget* {
                // The number is taken when the box is made, while the queue is asked to tick only
                // when the box's callback runs.
                return new StackBox(
                    qsizetype(tasks->focusQueue().openTasks(item).size()),
                    [tasks, item] { tasks->focusQueue().tickBox(item, nullptr); }, at);
            };
        }
        return new SlimFocus(item, tasks->completion(), tasks->detail(), tasks->intents(), false,
                             std::nullopt, true, box, into);
    };
    views.tickAllAsk = [tasks](const IndexedItem& item, QWidget* into) {
        return new TickAllAsk(item, tasks->focusQueue(), tasks->intents(), into);
    };
    views.focusMenu = [tasks, actions](const IndexedItem& item, std::function<void()> remove,
                                       std::function<void()> finish) {
        // The FocusMenu is a temporary that is gone after this statement, so the menu it returns
        // has to stand on its own.
        return FocusMenu(item, *tasks, *actions, std::move(remove), std::move(finish)).menu();
    };
    views.emptyNote = [](const QString& text, QWidget* into) {
        return new EmptyNote(text, std::nullopt, into);
    };
    views.reveal = [this](const QUrl& url) { reveal(url); };
    views.previewDeck = [this](const RootPath& project, QWidget* into) -> QWidget* {
        // Null comes back in two cases: the posts controller is not made yet, or it has no preview
        // site for this project. The preview note below follows the same rule.
        PostsController* posts = m_parts.posts ? m_parts.posts() : nullptr;
        const auto site = posts ? posts->previewSite(project) : std::nullopt;
        if (!site) return nullptr;
        return new PreviewDeck(*site, *posts, false, QString(), &m_parts.state, into);
    };
    views.previewNote = [this](const RootPath& project, QWidget* into) -> QWidget* {
        PostsController* posts = m_parts.posts ? m_parts.posts() : nullptr;
        const auto site = posts ? posts->previewSite(project) : std::nullopt;
        if (!site) return nullptr;
        return new PreviewNote(*site, *posts, false, into);
    };
    // The date style and range are read when the page is built, and the finished formatter is
    // moved into the page.
    const Preferences& preferences = m_parts.preferences;
    FriendlyDate dates(preferences.dateStyle(), preferences.relativeWithin(), Calendar::current(),
                       QLocale());
    return new FocusDetail(m_parts.state, *tasks, m_parts.clock, std::move(dates), views, parent);
}

}  // namespace quorlen
