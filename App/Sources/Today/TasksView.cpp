#include "Today/TasksView.h"

#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/SearchQuery.h"
#include "Panel/FocusCarry.h"
#include "Panel/Metrics.h"
#include "Rows/SquashNoticeLine.h"
#include "TaskRows/ProgressLine.h"
#include "TaskRows/TaskLines.h"
#include "Tasks/ListKey.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksCompletion.h"
#include "Tasks/TasksDetail.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksScopes.h"
#include "Tasks/TasksSelection.h"
#include "Tasks/TasksShown.h"
#include "Tasks/TasksState.h"
#include "Tasks/TasksWriter.h"
#include "Today/EmptyNote.h"
#include "Today/FocusLead.h"
#include "Today/InterruptedCard.h"
#include "Today/P0Card.h"
#include "Today/ProjectCountLine.h"
#include "Today/TestFoldersCard.h"
#include "WorkPool.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Model = TodayPageModel;

// Room between the parts of the head and of the body.
constexpr int kSpacing = 12;
// The body is pulled up into the head's space by this much.
constexpr int kBodyPull = 8;

// A part that follows its inputs itself, or whose key names all of them: kept as made.
bool kept(QWidget*)
{
    return true;
}

// Holds a list the page drew before until the views made from it are gone (it is let go of
// after them), then lets go of it on the pool: the last hold of a build of tens of thousands
// of rows would otherwise free it on the interface thread.
class RetiredList final : public QObject {
public:
    RetiredList(TasksView::SharedList list, QObject* parent)
        : QObject(parent), m_list(std::move(list))
    {
    }
    ~RetiredList() override
    {
        WorkPool::instance()->start([list = std::move(m_list)]() mutable { list.reset(); });
    }

private:
    TasksView::SharedList m_list;
};

template <class Make, class... Args>
QWidget* made(const Make& make, Args&&... args)
{
    if (!make) return nullptr;
    return make(std::forward<Args>(args)...);
}

}  // namespace

struct TasksView::Derived {
    PanelState::Tab listTab = PanelState::Tab::today;
    QString scopeTitle;
    TaskListScope scope;
    std::optional<RootPath> picked;
    Model::Input input;
    Model::Parts parts;
    SharedList list;                // the drawn list
    std::optional<QString> search;  // what the drawn list was built for
    std::optional<TasksRow> selection;
    std::optional<IndexedItem> tally;
};

TasksView::TasksView(PanelState& state, TasksHandle tasks, Preferences& preferences,
                     const Clock& clock, TimerSource& timers, Slots pieces, QWidget* parent)
    : QWidget(parent),
      m_state(state),
      m_tasks(tasks),
      m_preferences(preferences),
      m_clock(clock),
      m_timers(timers),
      m_slots(std::move(pieces))
{
    setObjectName(u"tasksView"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kSpacing - kBodyPull);
    m_head = new QWidget(this);
    m_head->setObjectName(u"tasksHead"_s);
    m_headColumn = new QVBoxLayout(m_head);
    m_headColumn->setContentsMargins(0, 0, 0, 0);
    m_headColumn->setSpacing(kSpacing);
    m_column->addWidget(m_head);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"tasksBody"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_column->addWidget(m_scroll, 1);
    // Scrolled by hand, the page no longer chases a selection it has not reached yet.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { m_chasing = false; });

    m_content = new QWidget;
    m_content->setObjectName(u"tasksBodyContent"_s);
    m_bodyColumn = new QVBoxLayout(m_content);
    m_bodyColumn->setContentsMargins(0, Metrics::scaled(8), 0, Metrics::scaled(8));
    m_bodyColumn->setSpacing(kSpacing);
    m_scroll->setWidget(m_content);
    // The page lies on the panel's own background.
    m_content->setAutoFillBackground(false);
    // A click anywhere in the body is seen on its way to the control under it.
    watchBody(m_content);

    const Library& library = m_tasks.state().library();
    const auto later = [this] { rebuild(); };
    connect(&m_tasks.state(), &TasksState::listInputsChanged, this, later);
    connect(&m_tasks.state(), &TasksState::rowStateChanged, this, [this] {
        // Only the refusals under the cards and the focus pick are the page's own; the rows
        // follow the rest themselves.
        if (m_tasks.state().focusQueue().picking().has_value() != m_picking ||
            m_tasks.state().testFoldersRefusal() || m_tasks.state().writer().interruptedRefusal() ||
            findChild<QLabel*>(u"testFoldersRefusal"_s) ||
            findChild<QLabel*>(u"interruptedRefusal"_s))
            rebuild();
    });
    connect(&m_tasks.state(), &TasksState::selectionChanged, this, [this] { selectionMoved(); });
    // A page put away for another tab is not built for that tab: shown again on its own, it
    // is as it was left, unless what it draws changed meanwhile.
    connect(&m_state, &PanelState::tabChanged, this, [this] {
        if (m_built && m_state.tab() == m_builtTab) return;
        if (!putAway()) rebuild();
    });
    connect(&m_tasks.state().scopes(), &TasksScopes::factsReady, this, [this] {
        if (!m_waitingFacts) return;
        m_waitingFacts = false;
        buildPending();
    });
    for (auto signal : {&PanelState::filtersChanged, &PanelState::fileChoiceChanged,
                        &PanelState::snoozedChoiceChanged, &PanelState::todayShowChanged,
                        &PanelState::pickedChanged, &PanelState::queryChanged,
                        &PanelState::projectCardOpenChanged})
        connect(&m_state, signal, this, later);
    // Typed text the typing delay holds back is built ahead, after the panel state has taken
    // the edit in, so that its list is ready when the search applies.
    connect(&m_state, &PanelState::typedChanged, this, [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!putAway()) m_tasks.state().prepare(m_state);
            },
            Qt::QueuedConnection);
    });
    for (auto signal : {&Library::snapshotChanged, &Library::catchingUpChanged,
                        &Library::interruptedChanged, &Library::nothingGrantedChanged})
        connect(&library, signal, this, later);
    for (auto signal : {&Preferences::quietModeChanged, &Preferences::draftInTodayChanged,
                        &Preferences::latestCopyInTodayChanged, &Preferences::staleDaysChanged})
        connect(&m_preferences, signal, this, later);
    // Built at the size it is about to be laid out at, its lines are measured once. The head
    // and the body are as wide as the page (no frame, no scroll bars), and a part made in them
    // starts at their width rather than at a new widget's default: a page made while hidden is
    // not laid out until it shows.
    if (parent) resize(parent->size());
    m_head->resize(width(), m_head->height());
    m_content->resize(width(), m_content->height());
    rebuildNow();
}

TasksView::~TasksView()
{
    m_tasks.intents().setPointerInList(false);
}

QString TasksView::lineView() const
{
    const PanelState::Tab tab = m_state.tab();
    const PanelState::Tab listTab =
        tab == PanelState::Tab::today ? PanelState::Tab::today : PanelState::Tab::tasks;
    const QString title = listTab == PanelState::Tab::today ? u"Today"_s : m_state.scope(listTab);
    return Model::lineView(tab, title, m_state.query(), m_state.listFile(), m_state.showsTasks(),
                           m_state.showsIdeas(), m_state.showsSnoozed());
}

void TasksView::grow(int lines)
{
    if (m_grown.grow(lines, lineView())) rebuild();
}

int TasksView::rowCount() const
{
    // Read from the list the page draws: only the rows near the view have widgets.
    return int(m_tasks.state().shownState().rows(m_list));
}

bool TasksView::keyPressed(const QKeyEvent& event)
{
    const auto key = listKey(event);
    if (!key || !m_list || m_parts.page != Model::Page::list) return false;
    return m_tasks.intents().press(*key, *m_list);
}

void TasksView::rebuild()
{
    if (m_pending) return;
    m_pending = true;
    QMetaObject::invokeMethod(
        this, [this] { buildPending(); }, Qt::QueuedConnection);
}

void TasksView::buildPending()
{
    if (!m_pending) return;
    // A page put away (as one left for another tab is, on its way out) is not built for what
    // it no longer shows; shown again, it is built then.
    if (putAway()) {
        m_pending = false;
        m_stale = true;
        return;
    }
    // A large snapshot's facts are made on the pool as it arrives: the page waits for them
    // rather than work them out here (asks meanwhile make no other build).
    if (!m_tasks.state().scopes().ready()) {
        m_waitingFacts = true;
        return;
    }
    rebuildNow();
}

bool TasksView::putAway() const
{
    return testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden();
}

void TasksView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale || (m_built && m_state.tab() != m_builtTab)) rebuildNow();
}

void TasksView::rebuildNow()
{
    m_pending = false;
    m_stale = false;
    m_waitingFacts = false;
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The keyboard focus the carry took off a control goes back to it when the build kept it,
    // else to the same place in the part made anew; a focus it did not take is left alone.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const FocusCarry carry(this);
    const SharedList before = m_list;
    m_building.clear();
    build();
    const bool moved = placeParts();
    letGoOfUnused();
    if (before && before != m_list) (new RetiredList(before, this))->deleteLater();
    if (carry.carries()) {
        if (focused && isAncestorOf(focused) && focused->isVisibleTo(this))
            focused->setFocus(Qt::OtherFocusReason);
        else
            carry.restore(this);
    }
    m_built = true;
    // Parts that stay where they were, and the room they take, are left as they are.
    if (!moved && m_content->sizeHint().height() == m_content->height()) return;
    // The same page built again keeps its place.
    m_scroll->widget()->adjustSize();
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

TasksView::Derived TasksView::derive()
{
    Derived derived;
    const PanelState::Tab tab = m_state.tab();
    derived.listTab =
        tab == PanelState::Tab::today ? PanelState::Tab::today : PanelState::Tab::tasks;
    const bool onToday = derived.listTab == PanelState::Tab::today;
    derived.scopeTitle = onToday ? u"Today"_s : m_state.scope(derived.listTab);
    // A title that names no scope now (a renamed or removed project) falls back to Today.
    derived.scope =
        m_tasks.state().scopes().scope(derived.scopeTitle).value_or(TaskListScope::today());
    if (onToday && m_state.pickName()) derived.picked = m_state.pick();

    Model::Input& in = derived.input;
    const Library& library = m_tasks.state().library();
    in.tab = derived.listTab;
    in.scope = derived.scope;
    in.todayShow = m_state.todayShow();
    in.showsSnoozed = m_state.showsSnoozed();
    in.showsTasks = m_state.showsTasks();
    in.query = m_state.query();
    in.file = m_state.listFile();
    in.picked = derived.picked.has_value();
    in.onBoard = m_state.onBoard();
    in.nothingGranted = library.nothingGranted();
    in.catchingUp = library.catchingUp();
    in.quietMode = m_preferences.quietMode();
    in.focusLeadShows = bool(m_slots.focusLead);
    const auto snapshot = library.snapshot();
    in.hasSnapshot = snapshot != nullptr;

    if (in.nothingGranted || in.onBoard) {
        derived.parts = Model::make(in);
        return derived;
    }
    TasksHandle tasks = m_tasks;
    const SharedList list = tasks.state().list(m_state);
    in.hasList = list != nullptr;
    // Asked before the view takes the list: a list it shows instead (the one being left, or
    // compared with it) is of the same view, and so of the same search.
    derived.search = tasks.state().shownState().searchOf(list);
    if (list) {
        in.shape.groups = qsizetype(list->groups.size());
        in.shape.quietGroups = list->quietGroups;
        in.shape.foldedGroups = list->foldedGroups.size();
        in.shape.filledFromRecent = list->filledFromRecent;
        in.shape.hasP0 = !list->p0.empty();
        // Whether the block is there, without narrowing a copy of the whole list to it.
        in.shape.hasUnsnoozed = std::ranges::any_of(list->groups, [](const TaskList::Group& group) {
            return group.block == u"unsnooze"_s;
        });
    }
    if (derived.scope.isProject()) {
        const RootPath& project = derived.scope.project;
        if (!onToday && !in.file) {
            derived.tally = tasks.state().detail().projectTally(project);
            in.hasTally = derived.tally.has_value();
            in.projectHasFocus = in.hasTally && tasks.state().focus(project).has_value();
        }
        if (snapshot)
            for (const TestFolderSuggestion& suggestion : snapshot->testFolders())
                if (suggestion.project == project) {
                    in.hasTestFolders = true;
                    break;
                }
    }
    derived.parts = Model::make(in);
    if (!list) return derived;
    if (derived.parts.projectPage) {
        derived.list = list;
        return derived;
    }
    const QString key = Model::viewKey(derived.listTab, derived.scopeTitle, in.showsTasks,
                                       m_state.showsIdeas(), in.query, in.file, derived.parts.show);
    derived.list = tasks.state().shown(list, key);
    if (derived.list) derived.selection = tasks.state().selecting().selection(*derived.list);
    return derived;
}

bool TasksView::placeParts()
{
    const auto sameAs = [](const std::vector<Drawn>& built,
                           const std::vector<QPointer<QWidget>>& placed, bool head) {
        size_t at = 0;
        for (const Drawn& drawn : built) {
            if (drawn.head != head) continue;
            if (at >= placed.size() || placed[at] != drawn.widget) return false;
            ++at;
        }
        return at == placed.size();
    };
    if (m_placed && sameAs(m_building, m_placedHead, true) &&
        sameAs(m_building, m_placedBody, false))
        return false;
    // The parts leave the columns, not the page: a part the build kept goes back in place.
    for (QVBoxLayout* column : {m_headColumn, m_bodyColumn})
        while (QLayoutItem* item = column->takeAt(0)) delete item;
    m_placedHead.clear();
    m_placedBody.clear();
    for (const Drawn& drawn : m_building) {
        (drawn.head ? m_headColumn : m_bodyColumn)->addWidget(drawn.widget);
        (drawn.head ? m_placedHead : m_placedBody).emplace_back(drawn.widget);
    }
    m_bodyColumn->addStretch(1);
    m_head->setVisible(!m_placedHead.empty());
    m_placed = true;
    return true;
}

void TasksView::letGoOfUnused()
{
    for (const Drawn& drawn : m_drawn)
        if (drawn.widget) {
            drawn.widget->hide();
            drawn.widget->deleteLater();
        }
    m_drawn = std::exchange(m_building, {});
}

QWidget* TasksView::part(const QString& key, const std::function<QWidget*()>& make,
                         const Keeps& keeps)
{
    const auto found = std::ranges::find_if(
        m_drawn, [&](const Drawn& drawn) { return drawn.key == key && drawn.widget; });
    QWidget* widget = nullptr;
    if (found != m_drawn.end()) {
        if (keeps && keeps(found->widget)) {
            widget = found->widget;
            m_drawn.erase(found);
        }
    }
    return widget ? widget : make();
}

QWidget* TasksView::same(const QString& key, QWidget* fresh)
{
    if (!fresh) return nullptr;
    const QVariant shows = fresh->property("shows");
    const auto found = std::ranges::find_if(
        m_drawn, [&](const Drawn& drawn) { return drawn.key == key && drawn.widget; });
    if (!shows.isValid() || found == m_drawn.end() || found->widget->property("shows") != shows)
        return fresh;
    QWidget* kept = found->widget;
    m_drawn.erase(found);
    delete fresh;
    return kept;
}

void TasksView::addHead(const QString& key, const std::function<QWidget*()>& make,
                        const Keeps& keeps)
{
    addHead(part(key, make, keeps), key);
}

void TasksView::addBody(const QString& key, const std::function<QWidget*()>& make,
                        const Keeps& keeps)
{
    addBody(part(key, make, keeps), key);
}

void TasksView::watchBody(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

void TasksView::addHead(QWidget* widget, const QString& key)
{
    if (!widget) return;
    if (widget->parent() != m_head) widget->setParent(m_head);
    m_building.push_back({key, widget, true});
}

void TasksView::addBody(QWidget* widget, const QString& key)
{
    if (!widget) return;
    if (widget->parent() != m_content) widget->setParent(m_content);
    m_building.push_back({key, widget, false});
}

void TasksView::build()
{
    const Derived derived = derive();
    m_builtTab = m_state.tab();
    m_picking = m_tasks.state().focusQueue().picking().has_value();
    m_parts = derived.parts;
    m_list = derived.list;
    m_listSearch = m_list ? derived.search : std::nullopt;
    m_selection = derived.selection;
    switch (derived.parts.page) {
        case Model::Page::noFolders:
            addBody(new EmptyNote(QString::fromUtf8(Model::noFoldersText),
                                  EmptyNote::Action{u"Open Settings…"_s,
                                                    [state = &m_state] { state->showSettings(); }},
                                  m_content));
            break;
        case Model::Page::board:
            addHead(
                u"todaysFocus"_s, [&] { return made(m_slots.todaysFocus, m_head); }, kept);
            // The board follows what it reads itself; kept, its quiet fold stays as left.
            addBody(
                u"projectBoard"_s, [&] { return made(m_slots.projectBoard, m_content); }, kept);
            break;
        case Model::Page::reading:
            addBody(new EmptyNote(QString::fromUtf8(Model::readingText), std::nullopt, m_content));
            break;
        case Model::Page::list:
            buildHead(derived);
            buildBody(derived);
            break;
    }
}

void TasksView::buildHead(const Derived& derived)
{
    const Model::Parts& parts = derived.parts;
    switch (parts.focus) {
        case Model::Focus::todaysFocus:
            // It follows the controller and the snapshot itself.
            addHead(
                u"todaysFocus"_s, [&] { return made(m_slots.todaysFocus, m_head); }, kept);
            break;
        case Model::Focus::focusLead:
            if (const SharedList& list = derived.list)
                addHead(
                    u"focusLead"_s, [&] { return made(m_slots.focusLead, list, m_head); },
                    [&](QWidget* was) {
                        auto* lead = qobject_cast<FocusLead*>(was);
                        if (!lead || !FocusLead::shows(*list, m_tasks)) return false;
                        if (lead->list() != list) lead->setList(list);
                        return true;
                    });
            break;
        case Model::Focus::none:
            break;
    }
    // The card follows its project itself; keyed by the project, another one gets a fresh card.
    if (const auto project = m_state.cardProject())
        addHead(
            u"projectCard:"_s + project->root + u'/' + project->path,
            [&] { return made(m_slots.projectCard, *project, m_head); }, kept);
    if (parts.todayLines) {
        // The lines drawn before stay when they show the same: the head keeps its parts, and
        // the page is not laid out again for them.
        if (m_preferences.draftInToday())
            addHead(same(u"draftLine"_s, made(m_slots.draftLine, m_head)), u"draftLine"_s);
        // The copy line follows the clipboard itself.
        if (m_preferences.latestCopyInToday())
            addHead(
                u"latestCopyLine"_s, [&] { return made(m_slots.latestCopyLine, m_head); }, kept);
    }
    switch (parts.progress) {
        case Model::Progress::projectCount:
            if (derived.tally)
                addHead(new ProjectCountLine(*derived.tally, m_tasks.state().focusQueue(), m_head));
            break;
        case Model::Progress::progressLine:
            if (derived.list) {
                // The rows a completion hold shows ticked count as ticked.
                const auto progress = m_tasks.state().completion().heldProgress(
                    derived.list, m_tasks.state().shownState().progress(derived.list));
                // A tick draws its new numbers into the line made before.
                addHead(
                    u"progress"_s,
                    [&] {
                        return made(m_slots.progressLine, progress.done, progress.total, m_head);
                    },
                    [&](QWidget* was) {
                        auto* line = qobject_cast<ProgressLine*>(was);
                        if (!line) return false;
                        line->setProgress({progress.done, progress.total});
                        return true;
                    });
            }
            break;
        case Model::Progress::none:
            break;
    }
    if (SquashNotices* notices = m_tasks.state().notices()) {
        using Kind = SquashNotices::Kind;
        std::vector<Kind> kinds;
        if (parts.todayNotices) kinds = {Kind::today, Kind::stale};
        kinds.push_back(Kind::tasks);
        kinds.push_back(Kind::phase);
        // Each follows the notices itself.
        for (Kind kind : kinds)
            addHead(
                u"notice:"_s + QString::number(int(kind)),
                [&] { return new SquashNoticeLine(kind, *notices, m_clock, m_head); }, kept);
    }
}

void TasksView::buildBody(const Derived& derived)
{
    const Model::Parts& parts = derived.parts;
    const bool search = !SearchQuery(m_state.query()).isEmpty();
    const Library& library = m_tasks.state().library();
    const auto snapshot = library.snapshot();
    if (!search) addBody(made(m_slots.tourDoneCard, m_content));
    if (parts.interrupted)
        for (const InterruptedWrite& write : library.interrupted()) {
            auto* card = new InterruptedCard(write, m_tasks.state().writer(), m_tasks.intents(),
                                             m_answeredWrite == write.id, m_content);
            card->answered = [this](qint64 id) { m_answeredWrite = id; };
            addBody(card);
        }
    const BlockArgs block{derived.list, derived.scope, derived.selection};
    const Keeps reblocks = [&](QWidget* was) {
        return m_slots.reblock && m_slots.reblock(was, block);
    };
    if (parts.cardGroup) {
        // The hint follows its own state.
        addBody(
            u"obsidianHint"_s, [&] { return made(m_slots.obsidianHintCard, m_content); }, kept);
        if (parts.p0Card)
            addBody(
                u"p0Card"_s, [&] { return made(m_slots.p0Card, block, m_content); },
                [&](QWidget* was) {
                    auto* card = qobject_cast<P0Card*>(was);
                    return card && derived.list && card->setList(derived.list);
                });
        if (parts.tagCards && snapshot) {
            // A card's candidates come from the snapshot it was made with.
            const QString from = QString::number(quintptr(snapshot.get()));
            for (const QString& tag : snapshot->tagChoices())
                addBody(
                    u"tag:"_s + from + u':' + tag,
                    [&] { return made(m_slots.tagChoiceCard, tag, m_content); }, kept);
        }
    }
    if (parts.testFolders && snapshot)
        for (const TestFolderSuggestion& suggestion : snapshot->testFolders())
            if (suggestion.project == derived.scope.project) {
                addBody(new TestFoldersCard(suggestion, m_tasks.state().testFoldersRefusal(),
                                            m_tasks.intents(), m_content));
                break;
            }
    switch (parts.main) {
        case Model::Main::projectPage:
            if (derived.picked) addBody(made(m_slots.projectNext, *derived.picked, m_content));
            return;
        case Model::Main::drafts:
            addBody(made(m_slots.todayDrafts, m_content));
            return;
        // Blocks made before take the newer list in, redrawing only the blocks it changed.
        case Model::Main::stale:
            addBody(
                u"blocks:stale"_s, [&] { return made(m_slots.staleBlocks, block, m_content); },
                reblocks);
            return;
        case Model::Main::snoozed:
            addBody(
                u"blocks:snoozed"_s, [&] { return made(m_slots.snoozedBlocks, block, m_content); },
                reblocks);
            return;
        case Model::Main::fresh:
            addBody(
                u"blocks:fresh"_s, [&] { return made(m_slots.newBlocks, block, m_content); },
                reblocks);
            return;
        case Model::Main::groupLines:
            break;
    }
    if (const auto& note = parts.note)
        addBody(
            u"note:"_s + *note, [&] { return new EmptyNote(*note, std::nullopt, m_content); },
            kept);
    if (!derived.list) return;
    GroupLinesArgs args{derived.list,
                        derived.scope,
                        derived.selection,
                        lineLimit(),
                        [this](int lines) { grow(lines); },
                        focusPick()};
    // Lines made while the focus is picked run their focus actions as the pick.
    m_groupLines = part(
        m_picking ? u"groupLines:picking"_s : u"groupLines"_s,
        [&] { return made(m_slots.groupLines, args, m_content); },
        [&](QWidget* was) { return m_slots.relist && m_slots.relist(was, args); });
    addBody(m_groupLines, m_picking ? u"groupLines:picking"_s : u"groupLines"_s);
}

std::function<void(const std::function<void()>&)> TasksView::focusPick()
{
    if (!m_tasks.state().focusQueue().picking()) return {};
    QPointer<const TasksState> tasks(&m_tasks.state());
    TaskIntents* intents = &m_tasks.intents();
    return [tasks, intents](const std::function<void()>& action) {
        // A call after the picking ended does nothing.
        if (!tasks || !tasks->focusQueue().picking()) return;
        const QString day = *tasks->focusQueue().picking();
        intents->setPicking(std::nullopt);
        intents->putAway(day);
        if (action) action();
    };
}

void TasksView::selectionMoved()
{
    // A project's page draws no selection of the page's own: its rows follow the selection
    // themselves, and building it again would fold the row just clicked.
    if (!m_list || !m_built || m_parts.projectPage) return;
    const auto selection = m_tasks.state().selecting().selection(*m_list);
    const auto previous = m_selection;
    if (selection == previous) return;
    m_selection = selection;
    if (m_groupLines && m_slots.select)
        m_slots.select(m_groupLines, selection);
    else
        rebuild();
    if (!selection) return;
    // Found by walking the list: a long list is not flattened on every move.
    const qsizetype index =
        TaskLines::indexOf(*m_list, TaskLines::ID(TaskLines::Of::rowOf(*selection))).value_or(-1);
    const qsizetype before =
        previous ? TaskLines::indexOf(*m_list, TaskLines::ID(TaskLines::Of::rowOf(*previous)))
                       .value_or(-1)
                 : -1;
    if (index < 0) return;
    // A selection beyond the drawn lines draws 50 more past it.
    if (index >= lineLimit()) grow(int(index) + 50);
    // Moving up keeps two lines of context above the selection.
    const qsizetype target = before > index ? std::max<qsizetype>(0, index - 2) : index;
    m_scrollTarget = target;
    m_chasing = true;
    // Once the lines are laid out on the next turn, and once more after that.
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollToTarget();
            QMetaObject::invokeMethod(
                this, [this] { scrollToTarget(); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TasksView::scrollToTarget()
{
    if (!m_scrollTarget || !m_groupLines || !m_slots.lineRect) return;
    // Lines drawn only once they come near the view are measured as they come: the line's
    // place is asked again until the scroll that shows it moves nothing more.
    for (int tries = 0; tries < 4; ++tries) {
        const auto rect = m_slots.lineRect(m_groupLines, *m_scrollTarget);
        if (!rect) return;
        // The least movement that shows the line.
        const int before = m_scroll->verticalScrollBar()->value();
        const QPoint top = m_groupLines->mapTo(m_content, rect->topLeft());
        m_scroll->ensureVisible(top.x(), top.y() + rect->height() / 2, 0, rect->height() / 2 + 1);
        if (m_scroll->verticalScrollBar()->value() == before) break;
    }
    // A body whose new lines have not been laid out yet cannot scroll as far as the line: the
    // page goes on once it has grown.
    const auto rect = m_slots.lineRect(m_groupLines, *m_scrollTarget);
    if (!rect) return;
    const QRect shown(m_groupLines->mapTo(m_scroll->viewport(), rect->topLeft()), rect->size());
    if (m_scroll->viewport()->rect().contains(shown.center())) m_chasing = false;
}

bool TasksView::eventFilter(QObject* watched, QEvent* event)
{
    // Every widget that comes into the body is watched too.
    if (event->type() == QEvent::ChildAdded)
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watchBody(static_cast<QWidget*>(child));
    // Seen before the scroll area takes the body's new height: the scroll waits a turn.
    if (watched == m_content && event->type() == QEvent::Resize && m_chasing)
        QMetaObject::invokeMethod(
            this, [this] { scrollToTarget(); }, Qt::QueuedConnection);
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::Wheel) m_chasing = false;
        if (event->type() == QEvent::Enter) m_tasks.intents().setPointerInList(true);
        if (event->type() == QEvent::Leave) m_tasks.intents().setPointerInList(false);
    }
    if (event->type() == QEvent::MouseButtonPress && m_state.searchFocused()) {
        // A click in the body takes the focus from the search field and still reaches the
        // control under it.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && m_content && (widget == m_content || m_content->isAncestorOf(widget)))
            m_state.setSearchFocused(false);
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorlen
