/*
 * Makes the view of one section of a group: a plan view when the section has phases, otherwise a
 * heading with the open cards under it. A plan's callbacks are bound for good to the list they
 * were made from. An item section's heading actions instead go through a `SectionSource` child of
 * the view, which `retarget` can point at a newer list as long as the heading would look the same.
 * Cards are wrapped under keys that name their place, so a view built after a card has closed can
 * find it and let it fade there.
 */
#include "TaskRows/GroupSectionLine.h"

#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Rows/ItemSection.h"
#include "TaskRows/CardFade.h"
#include "TaskRows/NewRoundRow.h"
#include "TaskRows/PhaseSquashCard.h"
#include "TaskRows/PlanSection.h"
#include "Tasks/ReleaseOnPool.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksChoices.h"
#include "Tasks/TasksEditors.h"
#include "Tasks/TasksFocus.h"
#include "Tasks/TasksState.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

std::vector<IndexedItem> items(const std::vector<TaskListSharedItem>& shared)
{
    std::vector<IndexedItem> made;
    made.reserve(shared.size());
    for (const TaskListSharedItem& item : shared) made.push_back(item.get());
    return made;
}

// Fills in the plan view's callbacks and factories. `g` and `s` are plain pointers into the list,
// and `list` is captured along with them to keep what they point to alive.
QWidget* plan(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
              const TaskList::Section& section, TasksHandle tasks, const TaskGroupPieces& pieces,
              const GroupSectionLine::RowMaker& rows, const GroupSectionLine::PlanOpening& opening)
{
    // Turns null when the tasks state is destroyed. The callbacks that use `acting` test it first,
    // as `acting` is a plain pointer and cannot tell.
    QPointer<const TasksState> state(&tasks.state());
    TaskIntents* acting = &tasks.intents();
    const TaskList::Group* g = &group;
    const TaskList::Section* s = &section;
    const bool hasTarget = tasks.state().editors().newTaskTarget(group).has_value();

    PlanSection::Fields fields;
    fields.section = &section;
    fields.phases = section.phases().value_or(std::vector<Plan::Phase>{});
    // Open folds are known by the file's full path: root "/r" and path "a/plan.md" are looked up
    // as "/r/a/plan.md".
    fields.foldOpen = tasks.state().choices().openPlanFolds().contains(section.file.root + u'/' +
                                                                       section.file.path);
    fields.onToggleFold = [state, acting, list, s] {
        if (state) acting->togglePlanFold(s->file);
    };
    fields.onTogglePhase = [state, acting, list, s](qsizetype i) {
        if (state) acting->togglePhase(i, *s);
    };
    if (hasTarget)
        fields.onAddToPhase = [state, acting, list, g, s](qsizetype i) {
            // The index comes from the view, so it is checked against the section's phases before
            // use. The test for a negative one has to precede the cast, which would turn -1 into a
            // huge index.
            if (!state || !s->phases() || i < 0 || i >= qsizetype(s->phases()->size())) return;
            acting->addHere(*g, *s, (*s->phases())[size_t(i)].name);
        };
    fields.onOpen = [state, acting, list, s] {
        if (state) acting->open(s->file);
    };
    // Without finished items the callback stays empty. The items are collected now, so a later
    // squash takes those the view was built with.
    if (const auto finished = section.finished(); !finished.empty())
        fields.onSquash = [state, acting, done = items(finished)] {
            if (state) acting->squash(done);
        };
    fields.phaseActions = [state, acting, list, g, s](qsizetype i) {
        return state ? acting->phaseActions(i, *s, *g) : std::vector<HeadingAction>{};
    };
    // `pieces` is captured by address, unlike `rows` further down, which is copied: the caller's
    // pieces have to outlive the plan view.
    fields.asking = [state, acting, list, s, pieces = &pieces](qsizetype i) -> QWidget* {
        if (!state || !pieces->blockPlacement) return nullptr;
        const auto& asking = state->focusQueue().confirmingBlock();
        // A phase's question is recognised by an id built from the section's: for section id "s"
        // and `i` = 2 it must be "s#phase2". `leaving` builds the same string, so the two have to
        // change together.
        if (!asking || asking->section != s->id() + u"#phase"_s + QString::number(i))
            return nullptr;
        QWidget* card = pieces->blockPlacement(asking->block, asking->current);
        return card ? new CardFade(u"placement\n"_s + asking->section, card) : nullptr;
    };
    // The question or squash card that left from under a phase line, fading where it stood.
    fields.leaving = [state, acting, s](qsizetype i) -> QWidget* {
        if (!state || !s->phases() || i < 0 || i >= qsizetype(s->phases()->size())) return nullptr;
        const QString phase = s->id() + u"#phase"_s + QString::number(i);
        // A question or squash card that is still open for this phase is not leaving: `asking` or
        // `squashing` draws it. Asking for the fading one then would put two cards in the same
        // place.
        const auto& asking = state->focusQueue().confirmingBlock();
        QWidget* question = asking && asking->section == phase
                                ? nullptr
                                : CardFade::leaving(u"placement\n"_s + phase);
        const auto& draft = state->editors().squashing();
        const QString name = (*s->phases())[size_t(i)].name;
        QWidget* squash = draft && draft->file == s->file && draft->phase == name
                              ? nullptr
                              : CardFade::leaving(u"squash\n"_s + s->file.root + u'/' +
                                                  s->file.path + u'\n' + name);
        // Null rather than an empty box when nothing is fading here.
        if (!question && !squash) return nullptr;
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (question) column->addWidget(question);
        if (squash) {
            // Where the squash card stood: indented under the line.
            auto* indent = new QWidget;
            auto* inset = new QVBoxLayout(indent);
            inset->setContentsMargins(6, 0, 0, 0);
            inset->addWidget(squash);
            column->addWidget(indent);
        }
        return box;
    };
    fields.onSquashPhase = [state, acting, list, s](qsizetype i) {
        if (state) acting->openPhaseSquash(i, *s);
    };
    fields.squashing = [state, acting, list, s](qsizetype i) -> QWidget* {
        if (!state || !s->phases() || i < 0 || i >= qsizetype(s->phases()->size())) return nullptr;
        const auto& draft = state->editors().squashing();
        // The draft is matched by file and phase name, not by index. The same two make up the key
        // under which `leaving` looks for this card once the draft is gone.
        if (!draft || draft->file != s->file || draft->phase != (*s->phases())[size_t(i)].name)
            return nullptr;
        return new CardFade(
            u"squash\n"_s + s->file.root + u'/' + s->file.path + u'\n' + draft->phase,
            new PhaseSquashCard(*draft, state->editors(), *acting));
    };
    fields.rows = [rows, list, g, s](const std::vector<IndexedItem>& shown) -> QWidget* {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Metrics::textLineSpacing());
        // A row the maker gives null for is left out. The box itself is returned even when it
        // holds no rows.
        for (const IndexedItem& item : shown)
            if (QWidget* row = rows(item, *g, *s)) column->addWidget(row);
        return box;
    };
    fields.progressBar = pieces.progressBar;
    fields.reduceMotion = pieces.reduceMotion;
    fields.opening = opening.phases;
    fields.foldOpening = opening.fold;
    // The group's id is part of the key, so sections with equal ids in two groups get different
    // keys.
    fields.key = group.id() + u'\n' + section.id();
    fields.owner = &tasks.state();
    return new PlanSection(std::move(fields));
}

}  // namespace

// Marks a section whose block has `focus` set, unless the title already says so: "Today" becomes
// "Today #focus", while "Today #focus" stays as it is.
QString GroupSectionLine::title(const TaskList::Section& section)
{
    if (section.block() && section.block()->focus && !section.title.contains(u"#focus"_s))
        return section.title + u" #focus"_s;
    return section.title;
}

bool GroupSectionLine::offersFailedTests(const TaskList::Group& group,
                                         const TaskList::Section& section, const PanelState* state)
{
    if (!state || state->listFile() != ShowFile::tests) return false;
    if (!section.tally() || section.tally()->failed < 1) return false;
    // Of the group's sections that share this file and have a tally, only the first may offer the
    // line. With A before B on the same file, the loop stops at A both times: asked for A the ids
    // match, asked for B they do not.
    for (const TaskList::Section& other : group.sections)
        if (other.tally() && other.file == section.file) return other.id() == section.id();
    return false;
}

namespace {

// What an item section's heading draws: a newer list whose section draws the same can take
// the heading over in place.
struct HeadingLook {
    QString title;
    std::optional<QString> source;
    bool done = false;
    bool canAdd = false;
    bool canSquash = false;
    std::optional<TestTally> tally;
    QStringList focusActions;
    bool operator==(const HeadingLook&) const = default;
};

// Serves both to build a heading and to judge later whether it can stay. Whatever the heading
// draws from the section has to be counted here, or `retarget` would keep a heading that no longer
// fits.
HeadingLook lookOf(const TaskList::Group& group, const TaskList::Section& section,
                   const std::vector<HeadingAction>& focusActions, TasksHandle tasks)
{
    HeadingLook look;
    look.title = GroupSectionLine::title(section);
    // With `showsSources` set the heading itself names no source and offers no adding; its callers
    // pass no focus actions then either.
    if (!section.showsSources) look.source = section.source;
    look.done = section.isDone();
    look.canAdd = tasks.state().editors().newTaskTarget(group).has_value() && !section.showsSources;
    look.canSquash = !section.finished().empty();
    look.tally = section.tally();
    // Each action is reduced to text that can be compared: a divided "Focus" is noted as "Focus|",
    // so gaining or losing the divider counts as a change.
    for (const HeadingAction& action : focusActions)
        look.focusActions << action.title + (action.divided ? u"|"_s : QString());
    return look;
}

// The list, group and section an item section's heading acts on: its actions read them when
// they run, so a newer list that draws the heading alike points them at its own.
class SectionSource final : public QObject {
public:
    SectionSource(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                  const TaskList::Section& section, HeadingLook look, QObject* parent)
        : QObject(parent),
          list(std::move(list)),
          group(&group),
          section(&section),
          look(std::move(look))
    {
        // `retarget` finds the object by this name. The class has no Q_OBJECT macro, so a search
        // by type would match any QObject, and nothing else inside the view may carry the name.
        setObjectName(u"sectionSource"_s);
    }
    // The last hold of a list from the snapshot before is let go of on the pool.
    ~SectionSource() override { releaseOnPool(std::move(list)); }

    std::shared_ptr<const TaskList> list;
    const TaskList::Group* group;
    const TaskList::Section* section;
    HeadingLook look;
};

}  // namespace

QWidget* GroupSectionLine::make(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                                const TaskList::Section& section, PanelState* state,
                                TasksHandle tasks, const TaskGroupPieces& pieces,
                                const RowMaker& rows, const PlanOpening& opening)
{
    // Plans leave before a `SectionSource` is made, so there is nothing in them for `retarget` to
    // move.
    if (section.phases())
        return plan(std::move(list), group, section, tasks, pieces, rows, opening);

    QPointer<const TasksState> alive(&tasks.state());
    TaskIntents* acting = &tasks.intents();
    std::vector<HeadingAction> focusActions;
    // `retarget` leaves the actions empty under the same condition; the two must agree for the
    // looks to compare equal.
    if (!section.showsSources) focusActions = tasks.intents().blockActions(section, group);
    HeadingLook look = lookOf(group, section, focusActions, tasks);
    // Made before the section it belongs to, which takes it over below.
    QPointer<SectionSource> at(new SectionSource(list, group, section, look, nullptr));

    ItemSection::Fields fields;
    SectionHeading::Fields& heading = fields.heading;
    heading.title = look.title;
    heading.source = look.source;
    heading.done = look.done;
    // The section is read through `at` at the time of the click, so after a `retarget` this opens
    // the newer list's file. `at` turns null when the view it belongs to is deleted.
    heading.onOpenSource = [alive, acting, at] {
        if (alive && at) acting->open(at->section->file);
    };
    if (look.canAdd)
        heading.onAddHere = [alive, acting, at] {
            if (alive && at) acting->addHere(*at->group, *at->section, std::nullopt);
        };
    if (look.canSquash)
        heading.onSquash = [alive, acting, at] {
            // Asks for the finished items afresh on each run, so it squashes those of the list the
            // heading currently stands for.
            if (alive && at) acting->squash(items(at->section->finished()));
        };
    if (section.tally())
        heading.onNewRound = [alive, acting, at] {
            if (alive && at) acting->openRound(at->section->file);
        };
    heading.focusActions = std::move(focusActions);
    fields.tally = section.tally();

    // The cards under the heading.
    std::vector<QWidget*> cards;
    // A card, or the card leaving from its place.
    auto fading = [&cards](const QString& key, QWidget* card) {
        // An open card wins over one that is fading under the same key. With neither, nothing is
        // added, and the section gets no rows at all if that holds for all the cards.
        if (QWidget* shown = card ? new CardFade(key, card) : CardFade::leaving(key))
            cards.push_back(shown);
    };
    QWidget* placement = nullptr;
    if (const auto& asking = tasks.state().focusQueue().confirmingBlock();
        asking && asking->section == section.id() && pieces.blockPlacement)
        placement = pieces.blockPlacement(asking->block, asking->current);
    fading(u"placement\n"_s + section.id(), placement);
    const auto& round = tasks.state().editors().round();
    fading(u"round\n"_s + section.file.root + u'/' + section.file.path,
           round && round->file == section.file
               ? new NewRoundRow(*round, tasks.state().editors(), tasks.intents())
               : nullptr);
    // The query can still come back empty although the tally counts failures, and the factory may
    // give no widget; the line is left out in both cases.
    if (offersFailedTests(group, section, state) && pieces.failedTestsLine)
        if (const auto failed = tasks.state().focusQueue().failedTests(section.file))
            if (QWidget* line = pieces.failedTestsLine(*failed)) cards.push_back(line);
    // The cards exist already, and the box that takes them becomes their owner. The function is
    // therefore good for one call: a second would pull the same cards out of the first box.
    if (!cards.empty())
        fields.rows = [cards]() -> QWidget* {
            auto* box = new QWidget;
            auto* column = new QVBoxLayout(box);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(Metrics::textLineSpacing());
            for (QWidget* card : cards) column->addWidget(card);
            return box;
        };
    auto* made = new ItemSection(std::move(fields));
    // From here on the source lives and dies with the view, and as its child it can be found by
    // `retarget`.
    at->setParent(made);
    FocusPickTarget* target = made->heading().pickTarget();
    if (target) target->setPick(pieces.pick);
    return made;
}

// Saves building the view again when a newer list arrives. Whenever it gives false, the source is
// unchanged and the view goes on acting on its old list.
bool GroupSectionLine::retarget(QWidget* view, std::shared_ptr<const TaskList> list,
                                const TaskList::Group& group, const TaskList::Section& section,
                                TasksHandle tasks)
{
    if (section.phases() || !view) return false;
    auto* source = view->findChild<SectionSource*>(u"sectionSource"_s);
    if (!source) return false;
    const std::vector<HeadingAction> focusActions =
        section.showsSources ? std::vector<HeadingAction>{}
                             : tasks.intents().blockActions(section, group);
    // The comparison covers the heading alone. The cards under it are not part of the look, so a
    // true result says nothing about whether they are still the right ones.
    if (!(lookOf(group, section, focusActions, tasks) == source->look)) return false;
    // The group and section must point into the list given with them, as that is the only one the
    // source keeps alive afterwards. The old pointers may dangle from this line until they are
    // replaced below.
    releaseOnPool(std::exchange(source->list, std::move(list)));
    source->group = &group;
    source->section = &section;
    return true;
}

}  // namespace quorlen
