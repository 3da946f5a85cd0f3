#include "TaskList/TaskList.h"

#include "Model/WellKnownFile.h"
#include "Projects/ProjectHealth.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskListLayout.h"

#include <algorithm>

namespace quorlen {

namespace {

QString planID(const RootPath& planFile)
{
    return QStringLiteral("plan#") + planFile.root + u'/' + planFile.path;
}

// The file heading a section stands for, from its first row: the owning heading item's own
// heading, else the nearest heading above the row with the row's heading name; only below
// level 1.
std::optional<SectionFocus::Heading> blockOf(const IndexedItem& row,
                                             const std::optional<IndexedItem>& owner,
                                             const TaskListLayout& layout)
{
    const auto found = layout.headings.constFind(RowFacts::file(row));
    if (found == layout.headings.constEnd()) return std::nullopt;
    const std::vector<SectionFocus::Heading>& headings = *found;
    std::optional<SectionFocus::Heading> block;
    if (owner) {
        for (const SectionFocus::Heading& heading : headings) {
            if (heading.line == owner->item.line) {
                block = heading;
                break;
            }
        }
    } else {
        for (auto heading = headings.rbegin(); heading != headings.rend(); ++heading) {
            if (heading->line < row.item.line) {
                if (row.item.section == heading->title) block = *heading;
                break;
            }
        }
    }
    if (block && block->level > 1) return block;
    return std::nullopt;
}

// The index of the last phase at or above the line.
std::optional<qsizetype> phaseAt(const std::vector<Plan::Phase>& phases, qsizetype line)
{
    for (qsizetype i = qsizetype(phases.size()) - 1; i >= 0; --i) {
        if (phases[size_t(i)].line <= line) return i;
    }
    return std::nullopt;
}

// The tagged heading that owns a section child's line, without copying it.
const IndexedItem* ownerOf(const IndexedItem& item, const std::vector<IndexedItem>& among)
{
    if (item.item.source.kind != ItemSource::Kind::sectionChild) return nullptr;
    for (const IndexedItem& heading : among) {
        if (heading.root != item.root || heading.item.path != item.item.path) continue;
        const std::vector<qsizetype>& children = heading.item.childLines;
        if (std::find(children.begin(), children.end(), item.item.line) != children.end()) {
            return &heading;
        }
    }
    return nullptr;
}

struct Ranked {
    TaskList::Section section;
    bool ideasOnly = true;
    int best = 5;
    qsizetype at = 0;
};

Ranked rank(TaskList::Section section, qsizetype at)
{
    Ranked ranked{std::move(section), true, 5, at};
    for (const IndexedItem& row : ranked.section.rows) {
        if (row.item.kind != ItemKind::idea) ranked.ideasOnly = false;
    }
    for (const IndexedItem& row : ranked.section.rows) {
        if (!ranked.ideasOnly && row.item.kind == ItemKind::idea) continue;
        ranked.best = std::min(ranked.best, RowFacts::priorityRank(row));
    }
    return ranked;
}

}  // namespace

std::optional<IndexedItem> TaskList::heading(const IndexedItem& item,
                                             const std::vector<IndexedItem>& among)
{
    if (const IndexedItem* owner = ownerOf(item, among)) return *owner;
    return std::nullopt;
}

QString TaskList::sectionID(const IndexedItem& item, const std::vector<IndexedItem>& headings,
                            const Layout& layout)
{
    if (layout.phase(item)) return planID(*layout.planFile);
    const Key itemKey = key(item);
    if (const auto tag = layout.tagged.constFind(itemKey); tag != layout.tagged.constEnd()) {
        return QStringLiteral("tagged#Tagged #") + *tag;
    }
    // Looked up for every row: the owning heading is not copied.
    const IndexedItem* owner = ownerOf(item, headings);
    QString title = owner ? owner->item.displayText() : sectionTitle(item, std::nullopt);
    if (const auto claimed = layout.claimed.constFind(itemKey);
        claimed != layout.claimed.constEnd()) {
        title += QStringLiteral(" · ") + *claimed;
    }
    const QString line = owner ? QString::number(owner->item.line) : QStringLiteral("-1");
    return item.root + u'/' + item.item.path + u'#' + line + u'#' + title;
}

bool TaskList::rowOrder(const IndexedItem& a, const IndexedItem& b)
{
    const bool aIdea = a.item.kind == ItemKind::idea;
    const bool bIdea = b.item.kind == ItemKind::idea;
    if (aIdea != bIdea) return bIdea;
    const int aRank = RowFacts::priorityRank(a);
    const int bRank = RowFacts::priorityRank(b);
    if (aRank != bRank) return aRank < bRank;
    return RowFacts::placeLess(a, b);
}

HealthSignal::Tone TaskList::tone(const ProjectHealth& health)
{
    for (const HealthSignal& signal : health.signalList) {
        if (const auto* recency = std::get_if<HealthSignal::Recency>(&signal.value)) {
            if (recency->stale) return HealthSignal::Tone::attention;
        } else if (std::holds_alternative<HealthSignal::DocDrift>(signal.value)) {
            return HealthSignal::Tone::attention;
        }
    }
    return HealthSignal::Tone::healthy;
}

std::vector<TaskList::Section> TaskList::sections(const std::vector<IndexedItem>& candidates,
                                                  const std::vector<IndexedItem>* all,
                                                  const std::vector<IndexedItem>& headings,
                                                  const std::optional<RootPath>& project,
                                                  const Layout& layout, const Shown& shown)
{
    std::vector<Section> cut;
    QHash<QString, size_t> byID;
    const bool hasPlan = layout.planFile && layout.plan;
    const QSet<qsizetype> openPhases = layout.openPhases();
    if (hasPlan) {
        Section plan;
        plan.title = QStringLiteral("Plan");
        plan.file = *layout.planFile;
        plan.source = source(*layout.planFile, project);
        plan.phases = layout.plan->phases;
        plan.currentPhase = layout.currentPhase();
        plan.openPhases = openPhases;
        plan.focusedPhases = layout.focusedPhases();
        byID.insert(planID(*layout.planFile), 0);
        cut.push_back(std::move(plan));
    }

    std::vector<const IndexedItem*> rows;
    rows.reserve(candidates.size());
    for (const IndexedItem& item : candidates) {
        if (!RowFacts::isTaggedHeading(item) && shown(item)) rows.push_back(&item);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const IndexedItem* a, const IndexedItem* b) {
        return RowFacts::placeLess(*a, *b);
    });

    for (const IndexedItem* row : rows) {
        const QString id = sectionID(*row, headings, layout);
        const auto found = byID.constFind(id);
        if (hasPlan && found != byID.constEnd() && RowFacts::inFile(*row, *layout.planFile)) {
            if (const std::optional<qsizetype> phase = layout.phase(*row)) {
                Section& plan = cut[*found];
                (openPhases.contains(*phase) ? plan.rows : plan.folded).push_back(*row);
                continue;
            }
        }
        if (found != byID.constEnd()) {
            cut[*found].rows.push_back(*row);
            continue;
        }
        Section section;
        section.file = RowFacts::file(*row);
        section.rows.push_back(*row);
        const Key rowKey = key(*row);
        if (const auto tag = layout.tagged.constFind(rowKey); tag != layout.tagged.constEnd()) {
            section.title = QStringLiteral("Tagged #") + *tag;
            section.showsSources = true;
        } else {
            section.heading = heading(*row, headings);
            section.title = sectionTitle(*row, section.heading);
            if (const auto claimed = layout.claimed.constFind(rowKey);
                claimed != layout.claimed.constEnd()) {
                section.title += QStringLiteral(" · ") + *claimed;
            }
            section.source = source(section.file, project);
            section.block = blockOf(*row, section.heading, layout);
        }
        byID.insert(id, cut.size());
        cut.push_back(std::move(section));
    }

    // A tests file's tally counts every test of the section, shown or not.
    const std::vector<IndexedItem>& everything = all ? *all : candidates;
    for (Section& section : cut) {
        if (section.phases || section.showsSources) continue;
        if (!isNamed(section.file.path, names(WellKnownFile::tests))) continue;
        const QString id = section.id();
        std::vector<TestState> states;
        for (const IndexedItem& item : everything) {
            if (RowFacts::isTaggedHeading(item) || !RowFacts::inFile(item, section.file)) continue;
            const std::optional<TestState> state = item.item.testState();
            if (state && sectionID(item, headings, layout) == id) states.push_back(*state);
        }
        if (!states.empty()) section.tally = TestTally::make(states);
    }

    if (hasPlan) {
        if (const auto found = byID.constFind(planID(*layout.planFile)); found != byID.constEnd()) {
            Section& plan = cut[*found];
            const std::vector<Plan::Phase>& phases = layout.plan->phases;
            for (const std::vector<IndexedItem>* list : {&plan.rows, &plan.folded}) {
                for (const IndexedItem& row : *list) {
                    if (!RowFacts::inFile(row, *layout.planFile)) continue;
                    const std::optional<qsizetype> phase = phaseAt(phases, row.item.line);
                    if (phase && phases[size_t(*phase)].isComplete()) {
                        plan.justFinished.insert(*phase);
                    }
                }
            }
        }
    }
    return cut;
}

std::vector<TaskList::Section> TaskList::sections(const std::vector<IndexedItem>& candidates,
                                                  const std::vector<IndexedItem>* all,
                                                  const std::optional<RootPath>& project,
                                                  const std::optional<IndexedItem>& raising,
                                                  const Layout& layout, const Shown& shown)
{
    std::vector<IndexedItem> headings;
    for (const IndexedItem& item : candidates) {
        if (RowFacts::isTaggedHeading(item)) headings.push_back(item);
    }
    const std::optional<QString> raised =
        raising ? std::optional(sectionID(*raising, headings, layout)) : std::nullopt;
    std::vector<Section> cut = sections(candidates, all, headings, project, layout, shown);

    for (Section& section : cut) {
        std::stable_sort(section.rows.begin(), section.rows.end(), rowOrder);
        if (!section.phases) continue;
        // Phase by phase, keeping the row order within a phase.
        std::vector<std::pair<qsizetype, size_t>> order;
        order.reserve(section.rows.size());
        for (size_t i = 0; i < section.rows.size(); ++i) {
            order.emplace_back(section.phase(section.rows[i]).value_or(0), i);
        }
        std::stable_sort(order.begin(), order.end());
        std::vector<IndexedItem> rows;
        rows.reserve(section.rows.size());
        for (const auto& [phase, i] : order) rows.push_back(std::move(section.rows[i]));
        section.rows = std::move(rows);
    }

    std::vector<Ranked> ranked;
    ranked.reserve(cut.size());
    for (size_t i = 0; i < cut.size(); ++i) ranked.push_back(rank(std::move(cut[i]), qsizetype(i)));
    QHash<qsizetype, QString> idAt;
    if (raised) {
        for (const Ranked& record : ranked) idAt.insert(record.at, record.section.id());
    }
    const auto editedAt = [&](const Section& section) -> std::optional<QDateTime> {
        const auto found = layout.editing.constFind(section.file);
        if (found == layout.editing.constEnd()) return std::nullopt;
        return *found;
    };
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        if (raised) {
            const bool aRaised = idAt.value(a.at) == *raised;
            const bool bRaised = idAt.value(b.at) == *raised;
            if (aRaised != bRaised) return aRaised;
        }
        const bool aPlan = a.section.phases.has_value();
        const bool bPlan = b.section.phases.has_value();
        if (aPlan != bPlan) return aPlan;
        const bool aUrgent = !a.ideasOnly && a.best == 0;
        const bool bUrgent = !b.ideasOnly && b.best == 0;
        if (aUrgent != bUrgent) return aUrgent;
        if (!aUrgent) {
            const std::optional<QDateTime> aEdited = editedAt(a.section);
            const std::optional<QDateTime> bEdited = editedAt(b.section);
            if (aEdited.has_value() != bEdited.has_value()) return aEdited.has_value();
            if (aEdited && *aEdited != *bEdited) return *aEdited > *bEdited;
            if (a.ideasOnly != b.ideasOnly) return !a.ideasOnly;
        }
        if (a.best != b.best) return a.best < b.best;
        return a.at < b.at;
    });

    std::vector<Section> ordered;
    ordered.reserve(ranked.size());
    for (Ranked& record : ranked) ordered.push_back(std::move(record.section));
    return ordered;
}

}  // namespace quorlen
