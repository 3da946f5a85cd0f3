#include "Tasks/TasksController.h"

#include "Clipboard/CopyText.h"
#include "Model/Library.h"
#include "Model/Preferences.h"
#include "Model/StateKeys.h"
#include "Rows/SquashNotices.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

TasksController::TasksController(Library& library, Preferences& preferences, QSettings& defaults,
                                 const Clock& clock, TasksOptions options, QObject* parent,
                                 Calendar calendar)
    : QObject(parent),
      m_library(library),
      m_preferences(preferences),
      m_defaults(defaults),
      m_clock(clock),
      m_options(std::move(options)),
      m_requests(new TasksRequests(this)),
      m_detail(new TasksDetail(*this, library, *m_requests, this)),
      m_editors(new TasksEditors(*this, defaults, this)),
      m_scopes(new TasksScopes(library, preferences, clock, m_calendar, this)),
      m_builds(new TasksBuilds(m_options, m_calendar, this)),
      m_choices(new TasksChoices(defaults, this)),
      m_calendar(std::move(calendar)),
      m_clockField(clock.now()),
      m_rollCounted(clock.now())
{
    if (m_options.timers) {
        m_timers = m_options.timers;
    } else {
        m_ownTimers = std::make_unique<EventLoopTimers>();
        m_timers = m_ownTimers.get();
    }
    m_shown = new TasksShown(m_clock, m_calendar, *m_timers, this);
    m_writer = new TasksWriter(library, *m_requests, this);
    m_focus =
        new TasksFocus(*this, library, *m_writer, *m_requests, defaults, clock, m_calendar, this);
    m_completion = new TasksCompletion(*this, library, *m_timers, this);
    m_selection = new TasksSelection(*this, library, this);
    m_snoozes = new TasksSnoozes(*this, library, *m_writer, preferences, clock, m_calendar, this);
    m_triage = new TasksTriage(library, *m_writer, *m_detail, this);
    m_intents = std::make_unique<ControllerIntents>(*this);
    m_state = new TasksState(*this);
    m_projectMenus = new TasksProjectMenus(*this, library, this);
    // A new snapshot's facts are made on the pool with the items the offers name found.
    m_scopes->setSought([this] {
        QList<TaskListKey> keys;
        for (const TasksFinished& offer : m_focus->offers()) keys.push_back(offer.key);
        return keys;
    });
    // A snapshot's open focus lines are seen as its facts come in rather than by the first
    // list built from it: a large snapshot's on the pool before its facts count as ready (its
    // thousands of lines would hold the interface thread for tens of milliseconds), a small
    // one's in the turn that shows it. The list build then finds them seen.
    m_scopes->setFollow([this](TasksSnapshotFacts& known) { return seeFocusLinesAhead(known); });
    connect(m_scopes, &TasksScopes::factsReady, this, &TasksController::seeFocusLines);
    // Tick-all and the heading menus hand their focus work to the parts' own operations; tests
    // may put observers in their place.
    TasksFocusHooks& hooks = m_focus->focusHooks();
    hooks.toggle = [this](const IndexedItem& row) { m_completion->toggle(row); };
    hooks.finishFocus = [this](const IndexedItem& row, const TaskList& list) {
        m_completion->finishFocus(row, list);
    };
    hooks.unfocus = [this](const IndexedItem& row) { m_focus->unfocus(row); };
    hooks.focusBlock = [this](const Block& block, const QString& from,
                              const std::optional<IndexedItem>& behind) {
        m_focus->focusBlock(block, from, behind);
    };
    hooks.unfocusBlock = [this](const Block& block) { m_focus->unfocusBlock(block); };
    // Every write dismisses the passing marks of the other parts and the unsnoozed note; a
    // refused write or undo lets held rows go; an undone task no longer offers what follows it.
    connect(m_writer, &TasksWriter::writing, this, [this] {
        m_focus->clearAsks();
        m_snoozes->clearUnsnoozed();
    });
    connect(m_writer, &TasksWriter::refused, m_completion, &TasksCompletion::release);
    connect(m_writer, &TasksWriter::undone, this, &TasksController::undid);
    connect(m_writer, &TasksWriter::changed, this, &TasksController::rowStateChanged);
    connect(m_focus, &TasksFocus::listChanged, this, &TasksController::listInputsChanged);
    connect(m_focus, &TasksFocus::rowsChanged, this, &TasksController::rowStateChanged);
    connect(m_focus, &TasksFocus::cardChanged, this, &TasksController::cardChanged);
    connect(m_completion, &TasksCompletion::listChanged, this, &TasksController::listInputsChanged);
    connect(m_completion, &TasksCompletion::rowsChanged, this, &TasksController::rowStateChanged);
    connect(m_completion, &TasksCompletion::holdChanged, this, &TasksController::holdChanged);
    connect(m_selection, &TasksSelection::changed, this, &TasksController::selectionChanged);
    connect(m_snoozes, &TasksSnoozes::changed, this, &TasksController::rowStateChanged);
    connect(m_triage, &TasksTriage::changed, this, &TasksController::rowStateChanged);
    connect(m_detail, &TasksDetail::changed, this, &TasksController::detailChanged);
    connect(m_editors, &TasksEditors::changed, this, &TasksController::editorsChanged);
    connect(m_builds, &TasksBuilds::arrived, this, &TasksController::listInputsChanged);
    connect(m_choices, &TasksChoices::changed, this, &TasksController::listInputsChanged);
    connect(m_shown, &TasksShown::rowStateChanged, this, &TasksController::rowStateChanged);
    connect(m_shown, &TasksShown::listInputsChanged, this, &TasksController::listInputsChanged);
}

TasksController::~TasksController() = default;

const QStringList& TasksController::keys()
{
    static const QStringList keys = StateKeys::named(StateKey::Kind::view, StateKey::Owner::tasks);
    return keys;
}

QString TasksController::today() const
{
    return FocusPrompts::day(m_clock.now(), m_calendar);
}

QString TasksController::projectName(const RootPath& project) const
{
    if (const auto snapshot = m_library.snapshot())
        if (const auto info = snapshot->project(project)) return info->project.name;
    return project.path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

void TasksController::copy(const QString& text, const std::optional<RootPath>& project)
{
    onMainThread();
    const std::optional<QString> name =
        project ? std::optional<QString>(projectName(*project)) : std::nullopt;
    const QString marked = CopyText::filed(text, name);
    m_requests->copy(marked);
}

void TasksController::copy(const QString& title, const std::vector<IndexedItem>& items,
                           const std::optional<RootPath>& project)
{
    QStringList open;
    for (const IndexedItem& item : items)
        if (!item.item.isDone()) open << item.item.displayText();
    copy(CopyText::group(title, open), project);
}

void TasksController::setInfoProject(const std::optional<RootPath>& project)
{
    assign(m_infoProject, project, &TasksController::editorsChanged);
}

void TasksController::leave()
{
    onMainThread();
    setPointerInList(false);
    m_editors->setSquashing(std::nullopt);
    m_completion->leave();
    m_writer->cancelPicker();
    m_focus->leave();
    m_selection->clearSelection();
    m_editors->closeAdding();
    m_choices->closeGroups();
    // Bookkeeping of the shown list, which nothing draws.
    m_shown->reset();
}

}  // namespace quorlen
