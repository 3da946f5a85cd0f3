#include "TaskRows/GroupSectionLine.h"

#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Rows/ItemSection.h"
#include "TaskRows/CardFade.h"
#include "TaskRows/NewRoundRow.h"
#include "TaskRows/PhaseSquashCard.h"
#include "TaskRows/PlanSection.h"
#include "Tasks/TasksController.h"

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

QWidget* plan(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
              const TaskList::Section& section, TasksController& tasks,
              const TaskGroupPieces& pieces, const GroupSectionLine::RowMaker& rows,
              const GroupSectionLine::PlanOpening& opening)
{
    QPointer<TasksController> controller(&tasks);
    const TaskList::Group* g = &group;
    const TaskList::Section* s = &section;
    const bool hasTarget = tasks.editors().newTaskTarget(group).has_value();

    PlanSection::Fields fields;
    fields.section = &section;
    fields.phases = section.phases.value_or(std::vector<Plan::Phase>{});
    fields.foldOpen =
        tasks.choices().openPlanFolds().contains(section.file.root + u'/' + section.file.path);
    fields.onToggleFold = [controller, list, s] {
        if (controller) controller->choices().togglePlanFold(s->file);
    };
    fields.onTogglePhase = [controller, list, s](qsizetype i) {
        if (controller) controller->choices().togglePhase(i, *s);
    };
    if (hasTarget)
        fields.onAddToPhase = [controller, list, g, s](qsizetype i) {
            if (!controller || !s->phases || i < 0 || i >= qsizetype(s->phases->size())) return;
            controller->editors().addHere(*g, *s, (*s->phases)[size_t(i)].name);
        };
    fields.onOpen = [controller, list, s] {
        if (controller) controller->requests().open(s->file);
    };
    if (const auto finished = section.finished(); !finished.empty())
        fields.onSquash = [controller, done = items(finished)] {
            if (controller) controller->squash(done);
        };
    fields.phaseActions = [controller, list, g, s](qsizetype i) {
        return controller ? controller->phaseActions(i, *s, *g) : std::vector<HeadingAction>{};
    };
    fields.asking = [controller, list, s, pieces = &pieces](qsizetype i) -> QWidget* {
        if (!controller || !pieces->blockPlacement) return nullptr;
        const auto& asking = controller->focusQueue().confirmingBlock();
        if (!asking || asking->section != s->id() + u"#phase"_s + QString::number(i))
            return nullptr;
        QWidget* card = pieces->blockPlacement(asking->block, asking->current);
        return card ? new CardFade(u"placement\n"_s + asking->section, card) : nullptr;
    };
    // The question or squash card that left from under a phase line, fading where it stood.
    fields.leaving = [controller, s](qsizetype i) -> QWidget* {
        if (!controller || !s->phases || i < 0 || i >= qsizetype(s->phases->size())) return nullptr;
        const QString phase = s->id() + u"#phase"_s + QString::number(i);
        const auto& asking = controller->focusQueue().confirmingBlock();
        QWidget* question = asking && asking->section == phase
                                ? nullptr
                                : CardFade::leaving(u"placement\n"_s + phase);
        const auto& draft = controller->editors().squashing();
        const QString name = (*s->phases)[size_t(i)].name;
        QWidget* squash = draft && draft->file == s->file && draft->phase == name
                              ? nullptr
                              : CardFade::leaving(u"squash\n"_s + s->file.root + u'/' +
                                                  s->file.path + u'\n' + name);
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
    fields.onSquashPhase = [controller, list, s](qsizetype i) {
        if (controller) controller->editors().openPhaseSquash(i, *s);
    };
    fields.squashing = [controller, list, s](qsizetype i) -> QWidget* {
        if (!controller || !s->phases || i < 0 || i >= qsizetype(s->phases->size())) return nullptr;
        const auto& draft = controller->editors().squashing();
        if (!draft || draft->file != s->file || draft->phase != (*s->phases)[size_t(i)].name)
            return nullptr;
        return new CardFade(
            u"squash\n"_s + s->file.root + u'/' + s->file.path + u'\n' + draft->phase,
            new PhaseSquashCard(*draft, controller->editors(), controller->intents()));
    };
    fields.rows = [rows, list, g, s](const std::vector<IndexedItem>& shown) -> QWidget* {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Metrics::textLineSpacing());
        for (const IndexedItem& item : shown)
            if (QWidget* row = rows(item, *g, *s)) column->addWidget(row);
        return box;
    };
    fields.progressBar = pieces.progressBar;
    fields.reduceMotion = pieces.reduceMotion;
    fields.opening = opening.phases;
    fields.foldOpening = opening.fold;
    fields.key = group.id() + u'\n' + section.id();
    fields.owner = &tasks;
    return new PlanSection(std::move(fields));
}

}  // namespace

QString GroupSectionLine::title(const TaskList::Section& section)
{
    if (section.block && section.block->focus && !section.title.contains(u"#focus"_s))
        return section.title + u" #focus"_s;
    return section.title;
}

bool GroupSectionLine::offersFailedTests(const TaskList::Group& group,
                                         const TaskList::Section& section, const PanelState* state)
{
    if (!state || state->listFile() != ShowFile::tests) return false;
    if (!section.tally || section.tally->failed < 1) return false;
    for (const TaskList::Section& other : group.sections)
        if (other.tally && other.file == section.file) return other.id() == section.id();
    return false;
}

QWidget* GroupSectionLine::make(std::shared_ptr<const TaskList> list, const TaskList::Group& group,
                                const TaskList::Section& section, PanelState* state,
                                TasksController& tasks, const TaskGroupPieces& pieces,
                                const RowMaker& rows, const PlanOpening& opening)
{
    if (section.phases) return plan(std::move(list), group, section, tasks, pieces, rows, opening);

    QPointer<TasksController> controller(&tasks);
    const TaskList::Group* g = &group;
    const TaskList::Section* s = &section;
    const bool hasTarget = tasks.editors().newTaskTarget(group).has_value();

    ItemSection::Fields fields;
    SectionHeading::Fields& heading = fields.heading;
    heading.title = title(section);
    if (!section.showsSources) heading.source = section.source;
    heading.done = section.isDone();
    heading.onOpenSource = [controller, list, s] {
        if (controller) controller->requests().open(s->file);
    };
    if (hasTarget && !section.showsSources)
        heading.onAddHere = [controller, list, g, s] {
            if (controller) controller->editors().addHere(*g, *s, std::nullopt);
        };
    if (const auto finished = section.finished(); !finished.empty())
        heading.onSquash = [controller, done = items(finished)] {
            if (controller) controller->squash(done);
        };
    if (section.tally)
        heading.onNewRound = [controller, list, s] {
            if (controller) controller->editors().openRound(s->file);
        };
    if (!section.showsSources) heading.focusActions = tasks.blockActions(section, group);
    fields.tally = section.tally;

    // The cards under the heading.
    std::vector<QWidget*> cards;
    // A card, or the card leaving from its place.
    auto fading = [&cards](const QString& key, QWidget* card) {
        if (QWidget* shown = card ? new CardFade(key, card) : CardFade::leaving(key))
            cards.push_back(shown);
    };
    QWidget* placement = nullptr;
    if (const auto& asking = tasks.focusQueue().confirmingBlock();
        asking && asking->section == section.id() && pieces.blockPlacement)
        placement = pieces.blockPlacement(asking->block, asking->current);
    fading(u"placement\n"_s + section.id(), placement);
    const auto& round = tasks.editors().round();
    fading(u"round\n"_s + section.file.root + u'/' + section.file.path,
           round && round->file == section.file
               ? new NewRoundRow(*round, tasks.editors(), tasks.intents())
               : nullptr);
    if (offersFailedTests(group, section, state) && pieces.failedTestsLine)
        if (const auto failed = tasks.focusQueue().failedTests(section.file))
            if (QWidget* line = pieces.failedTestsLine(*failed)) cards.push_back(line);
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
    FocusPickTarget* target = made->heading().pickTarget();
    if (target) target->setPick(pieces.pick);
    return made;
}

}  // namespace quorlen
