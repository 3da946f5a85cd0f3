/*
 * Supplies the panel's pages with closures that build their widgets, each wired to the controllers
 * DockPanel holds. pages() gives one closure per page; the Tasks and Posts pages take shared cards
 * from todaySlots(), and projectCard() serves pages and slots alike. A closure builds its widget
 * under the parent it is handed, and several return null to say there is nothing to show at that
 * place. The closures hold `this` or plain pointers taken from the panel's members, so those
 * controllers must exist before the closures are made and must outlive both them and the widgets.
 */
#include "Clipboard/LatestCopyLine.h"
#include "Shell/DockPanel.h"

#include "Cards/ObsidianHintCard.h"
#include "FileManagerReveal.h"
#include "Model/Preferences.h"
#include "Open/Opener.h"
#include "Panel/PanelView.h"
#include "Posts/DraftLine.h"
#include "Posts/NewPostForm.h"
#include "Posts/PostDetail.h"
#include "Posts/PostRow.h"
#include "Posts/PostsView.h"
#include "Preview/PreviewDeck.h"
#include "Preview/PreviewNote.h"
#include "Projects/HealthActions.h"
#include "Projects/ProjectBoard.h"
#include "Projects/ProjectCard.h"
#include "Projects/ProjectLooks.h"
#include "Projects/ProjectPickerView.h"
#include "Shell/TodayPieces.h"
#include "TaskRows/ProgressLine.h"
#include "TaskRows/RowViewsFactory.h"
#include "TaskRows/TaskGroupLines.h"
#include "TaskRows/TasksItemActions.h"
#include "Tasks/TasksController.h"
#include "Tasks/TasksEditors.h"
#include "Today/FailedTestsLine.h"
#include "Today/FocusLead.h"
#include "Today/FocusPlacement.h"
#include "Today/FocusViewsFactory.h"
#include "Today/P0Card.h"
#include "Today/SnoozedLine.h"
#include "Today/TagChoiceCard.h"
#include "Today/TodaysFocus.h"
#include "Welcome/Tour.h"
#include "Welcome/TourDoneCard.h"

#include <QDesktopServices>
#include <QPointer>

namespace quorlen {

PanelPages DockPanel::pages()
{
    PanelPages pages;
    // The slots are made afresh with each Tasks page, so they capture the controllers as they
    // stand when the page is built, not when pages() ran.
    pages.tasks = [this](QWidget* parent) -> QWidget* {
        return new TasksView(*m_state, *m_tasks, m_preferences, m_clock, m_timers, todaySlots(),
                             parent);
    };
    pages.posts = [this](QWidget* parent) -> QWidget* {
        // Only three of these slots are used here: today's focus, the project card and the
        // Obsidian hint card. The Posts page thus shows the same cards as the Tasks page.
        const TasksView::Slots head = todaySlots();
        Library* library = &m_library;
        PostsController* posts = m_posts.get();
        PanelState* state = m_state.get();
        // The parts outlive this call inside the view, so they capture copied pointers. Capturing
        // the local variables by reference would leave them dangling.
        PostsViewParts parts;
        parts.postRow = [posts, state](const Post& post, const HugoSite& site,
                                       QWidget* under) -> QWidget* {
            return new PostRow(post, site, *posts, *state, under);
        };
        parts.newPostForm = [posts, state](const HugoSite& site, QWidget* under) {
            return NewPostForm::make(site, *posts, *state, under);
        };
        TasksController* tasks = m_tasks.get();
        parts.postPage = [posts, state, tasks](const Post& post, const HugoSite& site,
                                               QWidget* under) -> QWidget* {
            return new PostDetail(post, site, PostDetail::Sources{*posts, *state, *tasks}, under);
        };
        // Whether anything is granted and whether the library is catching up are passed as
        // questions, not as values, so each rebuild can read the current answer.
        auto* view = new PostsView(
            PostsView::Sources{
                *m_posts, *m_state, [library] { return library->nothingGranted(); },
                [library] { return library->catchingUp(); },
                [library](const RootPath& folder) { library->dismissBlogSuggestion(folder, true); },
                std::move(parts), head.todaysFocus, head.projectCard, head.obsidianHintCard},
            parent);
        // The view is the receiver, so both connections end when it is destroyed. Without them the
        // page would keep showing the old answers until something else rebuilt it.
        for (auto signal : {&Library::nothingGrantedChanged, &Library::catchingUpChanged})
            connect(library, signal, view, &PostsView::rebuild);
        return view;
    };
    // m_todayPieces is read when the page is asked for, so it may be set after pages() has run but
    // must be set by then.
    pages.focusDetail = [this](QWidget* parent) { return m_todayPieces->focusDetail(parent); };
    pages.picker = [this](QWidget* parent) { return new ProjectPickerView(*m_state, parent); };
    pages.projectCard = [this](const RootPath& project, QWidget* parent) {
        return projectCard(project, parent);
    };
    pages.clipboard = [this](QWidget* parent) { return clipboardView(parent); };
    return pages;
}

namespace {

// A project's site preview controls, for the places that show a project: none when the
// project holds no site that previews.
std::function<QWidget*(QWidget*)> previewDeck(PostsController* posts, PanelState* state,
                                              const RootPath& project, bool asks)
{
    // The project is captured by value because the returned function outlives the reference. The
    // site is looked up on each call, so a project that gains or loses its site is answered
    // correctly the next time, and a null posts controller counts as having no site.
    return [posts, state, project, asks](QWidget* parent) -> QWidget* {
        const auto site = posts ? posts->previewSite(project) : std::nullopt;
        if (!site) return nullptr;
        return new PreviewDeck(*site, *posts, asks, QString(), state, parent);
    };
}

// Uses the same lookup as previewDeck, so for one project at one moment the note and the deck are
// either both there or both null.
std::function<QWidget*(QWidget*)> previewNote(PostsController* posts, const RootPath& project)
{
    return [posts, project](QWidget* parent) -> QWidget* {
        const auto site = posts ? posts->previewSite(project) : std::nullopt;
        if (!site) return nullptr;
        return new PreviewNote(*site, *posts, false, parent);
    };
}

}  // namespace

// Builds a new card on every call. The health actions are shared between cards, while the reveal
// belongs to this one; what the card shows or edits is reached through closures that ask the
// controller each time, so the card holds no copy that could go stale.
QWidget* DockPanel::projectCard(const RootPath& project, QWidget* parent)
{
    TasksController* tasks = m_tasks.get();
    // The health actions are the controller's child, made with the first card.
    auto* actions = tasks->findChild<HealthActions*>(QString(), Qt::FindDirectChildrenOnly);
    // The search above covers direct children only. Cards made later find this object there and
    // share it.
    if (!actions) actions = new HealthActions(*tasks);
    Preferences* preferences = &m_preferences;
    // The card's own reveal, asked without waiting; it goes with the card.
    QPointer<FileManagerReveal> reveal = new FileManagerReveal();
    HealthRows::Sources health{m_library,
                               *actions,
                               tasks->intents(),
                               [tasks](const RootPath& shown) { return tasks->projectName(shown); },
                               m_clock,
                               [preferences] {
                                   // The format is put together on each call, so a changed date
                                   // style or relative span takes effect the next time a date is
                                   // asked for, without a new card.
                                   return FriendlyDate(preferences->dateStyle(),
                                                       preferences->relativeWithin(),
                                                       Calendar::current(), QLocale());
                               }};
    ProjectInfoView::Sources info{m_library, m_preferences, &m_opener,
                                  [reveal](const QUrl& folder) {
                                      // The pointer turns null once the card has deleted its
                                      // reveal, so a late call does nothing. The empty callback
                                      // drops the outcome: unlike the Clipboard tab's reveal, this
                                      // one opens no folder in its place.
                                      if (reveal) reveal->show(folder, [](bool) {});
                                  }};
    // Requests to show a project's info or to rename it live in the controller and its editors.
    // The card reads them through these closures and clears them by setting nullopt, so a request
    // that was handled does not come back.
    auto* card = new ProjectCard(
        project,
        ProjectCard::Sources{health, info, *m_state, *m_looks,
                             [tasks] { return tasks->infoProject(); },
                             [tasks] { tasks->setInfoProject(std::nullopt); },
                             [tasks] { return tasks->editors().renaming(); },
                             [tasks] { tasks->editors().setRenaming(std::nullopt); },
                             previewDeck(m_posts.get(), m_state.get(), project, true),
                             previewNote(m_posts.get(), project)},
        parent);
    // The card's sources need the reveal before the card exists, so it is made without a parent
    // and handed over here. Until this line nothing would delete it.
    reveal->setParent(card);
    // A request can be announced by the controller or by its editors, so both signals lead to the
    // same slot, which belongs to the card and is disconnected with it.
    connect(tasks, &TasksController::editorsChanged, card, &ProjectCard::followRequests);
    connect(&tasks->editors(), &TasksEditors::changed, card, &ProjectCard::followRequests);
    return card;
}

// Fills the slots that the Tasks page, and in part the Posts page, draw from. m_todayPieces adds
// its own last, because its pieces use the group lines set here.
TasksView::Slots DockPanel::todaySlots()
{
    TasksView::Slots parts;
    parts.draftLine = [this](QWidget* parent) {
        return DraftLine::make(*m_posts, *m_state, m_clock, m_timers, parent);
    };
    parts.latestCopyLine = [this](QWidget* parent) {
        auto* line = new LatestCopyLine(*m_clipboard, parent);
        // The panel is the receiver, so the connection ends when either the line or the panel
        // goes.
        connect(line, &LatestCopyLine::clicked, this, [this] { openLatestCopy(); });
        return line;
    };
    TasksController* tasks = m_tasks.get();
    PanelState* state = m_state.get();
    TasksItemActions* actions = m_itemActions.get();
    PostsController* posts = m_posts.get();
    // Collects the small widgets a task group can hold into `pieces`, then moves them into one
    // TaskGroupLines. The pieces are made anew for each group, so no two groups share them.
    parts.groupLines = [tasks, state, actions, posts](const TasksView::GroupLinesArgs& args,
                                                      QWidget* parent) -> QWidget* {
        TaskGroupPieces pieces;
        // A project whose folder holds a site can preview it from its group's header.
        pieces.previewDeck = [posts, state](const RootPath& project) {
            // The deck is asked for at once and without a parent, so the caller has to put it into
            // a layout or a parent widget. Null comes back when the project has no site to
            // preview.
            return previewDeck(posts, state, project, false)(nullptr);
        };
        pieces.blockPlacement = [tasks](const TasksBlock& block, const IndexedItem& current) {
            return new BlockPlacement(block, current, tasks->intents());
        };
        pieces.snoozedLine = [](const TaskList::Snoozed& entry, TaskGroupPieces::Action open) {
            return new SnoozedLine(entry, std::move(open));
        };
        pieces.rowViews = RowViewsFactory::make(*actions, state);
        pieces.failedTestsLine = [tasks](const FailedTests& failed) -> QWidget* {
            return new FailedTestsLine(failed, tasks->intents());
        };
        // A placement that the factory already set is kept; this one only fills the gap.
        if (!pieces.rowViews.focusPlacement)
            pieces.rowViews.focusPlacement = [tasks](const IndexedItem& item,
                                                     const IndexedItem& current) {
                return new FocusPlacement(item, current, tasks->intents());
            };
        pieces.pick = args.pick;
        // Copied because `args` is a reference and the lambda below stays with the widget after
        // this call. It may be empty, and calling an empty function would throw, hence the test
        // before use.
        auto grow = args.grow;
        return new TaskGroupLines(
            state, *tasks, args.list, args.scope, args.selection, args.limit,
            [grow](qsizetype limit) {
                if (grow) grow(int(limit));
            },
            std::move(pieces), parent);
    };
    parts.focusLead = [tasks, state, actions](const TasksView::SharedList& list,
                                              QWidget* parent) -> QWidget* {
        // The list pointer is tested first because shows() is given the list itself. Null here
        // means the page has no lead.
        if (!list || !FocusLead::shows(*list, *tasks)) return nullptr;
        return new FocusLead(list, *tasks, {}, state,
                             FocusViewsFactory::make(*tasks, *actions, state), parent);
    };
    parts.todaysFocus = [tasks, state, actions](QWidget* parent) -> QWidget* {
        return new TodaysFocus(*state, *tasks, FocusViewsFactory::make(*tasks, *actions, state),
                               parent);
    };
    parts.p0Card = [tasks, state, actions](const TasksView::BlockArgs& args,
                                           QWidget* parent) -> QWidget* {
        // With no list or no P0 items there is no card at all, rather than an empty one.
        if (!args.list || args.list->p0.empty()) return nullptr;
        return new P0Card(args.list, args.selection, *tasks,
                          FocusViewsFactory::make(*tasks, *actions, state), parent);
    };
    // The hint is part of the opener, so this pointer is good for as long as the opener lives.
    ObsidianHint* hint = &m_opener.hint();
    parts.obsidianHintCard = [hint](QWidget* parent) -> QWidget* {
        return new ObsidianHintCard(*hint, parent);
    };
    // The tour's done card heads the Tasks tab's pages of all tasks and of the tour itself;
    // kept or removed, it goes at once.
    parts.tourDoneCard = [tour = QPointer<Tour>(m_tour), tasks,
                          state](QWidget* parent) -> QWidget* {
        // The tour may never have been set or may be gone by now; the guarded pointer covers both.
        if (!tour || state->tab() != PanelState::Tab::tasks) return nullptr;
        const auto snapshot = tasks->library().snapshot();
        const std::optional<RootPath> pick = state->pick();
        // Without a pick the page shows all tasks and qualifies. With a pick it qualifies only if
        // that project is the tour's own: picking another project gives false.
        const bool scope = !pick || tour->isTour(*pick);
        if (!TourDoneCard::offered(*tour, snapshot.get(), true, scope)) return nullptr;
        auto* card = new TourDoneCard(
            *tour, [](const QUrl& url) { QDesktopServices::openUrl(url); }, parent);
        // The card is only hidden, not deleted; it stays with its parent until that goes. As the
        // receiver it also ends both connections when it is destroyed.
        QObject::connect(tour, &Tour::keptChanged, card, &QWidget::hide);
        QObject::connect(tour, &Tour::folderChanged, card, &QWidget::hide);
        return card;
    };
    parts.tagChoiceCard = [tasks](const QString& tag, QWidget* parent) -> QWidget* {
        // The candidates come from the snapshot, so before the first one exists there is no choice
        // to offer.
        const auto snapshot = tasks->library().snapshot();
        if (!snapshot) return nullptr;
        return new TagChoiceCard(tag, snapshot->tagCandidates(tag), tasks->library(), parent);
    };
    // This slot and the next two receive the lines as a plain QWidget. The cast gives null for a
    // null pointer or another kind of widget, and then nothing is reported or changed.
    parts.lineRect = [](QWidget* lines, qsizetype index) -> std::optional<QRect> {
        auto* group = qobject_cast<TaskGroupLines*>(lines);
        return group ? group->lineRect(index) : std::nullopt;
    };
    parts.select = [](QWidget* lines, const std::optional<TasksRow>& selection) {
        if (auto* group = qobject_cast<TaskGroupLines*>(lines)) group->setSelection(selection);
    };
    parts.relist = [](QWidget* lines, const TasksView::GroupLinesArgs& args) {
        auto* group = qobject_cast<TaskGroupLines*>(lines);
        // False tells the caller that the lines were left as they were, because the widget is of
        // another kind or shows another scope. On true the widget is kept and gets a new list,
        // selection and limit, but its `pick` and `grow` stay those it was built with.
        if (!group || !(group->scope() == args.scope)) return false;
        group->relist(args.list, args.selection, args.limit);
        return true;
    };
    parts.progressLine = [](qsizetype done, qsizetype total, QWidget* parent) -> QWidget* {
        return new ProgressLine(ProgressLine::Progress{done, total}, {}, parent);
    };
    parts.projectCard = [this](const RootPath& project, QWidget* parent) {
        return projectCard(project, parent);
    };
    parts.projectBoard = [this, tasks, state](QWidget* parent) -> QWidget* {
        return new ProjectBoard(
            ProjectBoard::Sources{m_library, m_preferences, *state, *m_looks, m_clock,
                                  [tasks](const std::shared_ptr<const IndexSnapshot>& snapshot)
                                      -> const std::vector<TaskList::NamedScope>& {
                                      // The written return type keeps this a reference to the
                                      // controller's own list. Left to deduction, the lambda would
                                      // return a copy of the vector.
                                      return tasks->scopes().facts(snapshot).scopes();
                                  },
                                  [tasks] { return tasks->scopes().quietProjects(); }},
            parent);
    };
    // The blocks and the project page draw their lines with the group lines above.
    m_todayPieces->addTo(parts);
    return parts;
}

}  // namespace quorlen
