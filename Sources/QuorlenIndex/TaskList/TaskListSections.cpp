#include "TaskList/TaskList.h"

#include "Model/WellKnownFile.h"
#include "Projects/ProjectHealth.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskListLayout.h"
#include "TaskList/TaskListSectioning.h"

#include <algorithm>
#include <deque>

namespace quorlen {

namespace {

QString planID(const RootPath& planFile)
{
    return QStringLiteral("plan#") + planFile.root + u'/' + planFile.path;
}

// The file heading a section stands for, from its first row: the owning heading item's own
// heading, else the nearest heading above the row with the row's heading name; only below
// level 1.
std::optional<SectionFocus::Heading> blockOf(const IndexedItem& row, const IndexedItem* owner,
                                             const TaskListLayout& layout)
{
    const auto found = layout.headings.constFind(RowFacts::file(row));
    if (found == layout.headings.constEnd()) return std::nullopt;
    const QList<SectionFocus::Heading>& headings = *found;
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

// A section being cut: its rows are pointers until the order is settled, then shared (or
// copied, for items outside the snapshot) once.
struct Cut {
    TaskList::Section section;
    std::vector<const TaskListRow*> rows;
    std::vector<const TaskListRow*> folded;
};

struct Ranked {
    Cut* cut;
    bool ideasOnly = true;
    int best = 5;
    qsizetype at = 0;
    bool raised = false;
    std::optional<QDateTime> edited;
};

Ranked rank(Cut& cut, qsizetype at)
{
    Ranked ranked{&cut, true, 5, at, false, std::nullopt};
    for (const TaskListRow* row : cut.rows) {
        if (!row->idea) ranked.ideasOnly = false;
    }
    for (const TaskListRow* row : cut.rows) {
        if (!ranked.ideasOnly && row->idea) continue;
        ranked.best = std::min(ranked.best, row->priority);
    }
    return ranked;
}

std::vector<TaskList::SharedItem> shared(const std::vector<const TaskListRow*>& rows)
{
    std::vector<TaskList::SharedItem> items;
    items.reserve(rows.size());
    for (const TaskListRow* row : rows) {
        if (row->shared)
            items.emplace_back(*row->shared, *row->item);
        else
            items.emplace_back(*row->item);
    }
    return items;
}

TaskList::Section materialized(Cut&& cut)
{
    TaskList::Section section = std::move(cut.section);
    section.rows = shared(cut.rows);
    section.folded = shared(cut.folded);
    return section;
}

// The rows sorted by place (stably), then cut into sections in first-seen order.
std::deque<Cut> cutRows(std::vector<TaskListRow>& rows,
                        const TaskListSectioning::Everything& everything,
                        const std::vector<IndexedItem>& headings,
                        const std::optional<RootPath>& project, const TaskListLayout& layout)
{
    using Section = TaskList::Section;
    std::deque<Cut> cut;  // grows without moving the sections
    QHash<QString, size_t> byID;
    const bool hasPlan = layout.planFile && layout.plan;
    const QSet<qsizetype> openPhases = layout.openPhases();
    if (hasPlan) {
        Section plan;
        plan.title = QStringLiteral("Plan");
        plan.file = *layout.planFile;
        plan.source = TaskList::source(*layout.planFile, project);
        plan.phases = layout.plan->phases;
        plan.currentPhase = layout.currentPhase();
        plan.openPhases = openPhases;
        plan.focusedPhases = layout.focusedPhases();
        byID.insert(planID(*layout.planFile), 0);
        cut.push_back({std::move(plan), {}, {}});
    }

    std::stable_sort(rows.begin(), rows.end(),
                     [](const TaskListRow& a, const TaskListRow& b) { return a.place < b.place; });

    // Rows of one file under one heading follow each other and share their section: the last
    // plain row's section is reused without spelling its id again.
    const bool keyed = !layout.tagged.isEmpty() || !layout.claimed.isEmpty();
    struct Last {
        const TaskListRow* entry = nullptr;
        const IndexedItem* row = nullptr;
        const IndexedItem* owner = nullptr;
        size_t at = 0;
    };
    const auto sameFile = [](const TaskListRow& a, const TaskListRow& b) {
        if (a.file >= 0 && b.file >= 0) return a.file == b.file;
        return a.item->item.path == b.item->item.path && a.item->root == b.item->root;
    };
    std::optional<Last> last;
    // Without a plan and without lines pulled in by tags every section is one file's part
    // under one heading (or none) with one title, and the rows of a file follow each other:
    // a new part is looked for among the current file's sections, by heading line and title,
    // instead of spelling its id.
    const bool byFile = !keyed && !hasPlan;
    const TaskListRow* previous = nullptr;
    std::vector<size_t> fileSections;
    for (const TaskListRow& entry : rows) {
        const IndexedItem& row = *entry.item;
        if (byFile) {
            const bool sameAsPrevious = previous && sameFile(*previous, entry);
            previous = &entry;
            // The facts, when given, spare reading the item itself.
            const IndexedItem* owner =
                entry.facts && !entry.facts->sectionChild ? nullptr : ownerOf(row, headings);
            const bool bothOutside = entry.facts && last && last->entry->facts &&
                                     !entry.facts->inSection && !last->entry->facts->inSection;
            if (sameAsPrevious && last && last->owner == owner &&
                (bothOutside || last->row->item.section == row.item.section)) {
                cut[last->at].rows.push_back(&entry);
                last->entry = &entry;
                last->row = &row;
                continue;
            }
            if (!sameAsPrevious) fileSections.clear();
            const qsizetype ownerLine = owner ? owner->item.line : -1;
            // The file from the caller's list when it has one (read in file order), so that the
            // title of a line outside any named section needs nothing of the item itself.
            const RootPath file = entry.path ? *entry.path : RowFacts::file(row);
            QString title = owner ? owner->item.displayText()
                            : entry.facts && entry.path && !entry.facts->inSection
                                ? RowFacts::fileName(file.path)
                                : TaskList::sectionTitle(row, std::nullopt);
            const auto found =
                std::find_if(fileSections.begin(), fileSections.end(), [&](size_t at) {
                    const Section& section = cut[at].section;
                    const qsizetype line = section.heading ? section.heading->item.line : -1;
                    return line == ownerLine && section.title == title;
                });
            if (found != fileSections.end()) {
                cut[*found].rows.push_back(&entry);
                last = Last{&entry, &row, owner, *found};
                continue;
            }
            Section section;
            section.file = file;
            if (owner) section.heading = *owner;
            section.title = std::move(title);
            section.source = TaskList::source(section.file, project);
            if (entry.headed) section.block = blockOf(row, owner, layout);
            last = Last{&entry, &row, owner, cut.size()};
            fileSections.push_back(cut.size());
            cut.push_back({std::move(section), {&entry}, {}});
            continue;
        }
        const bool phased = layout.phase(row).has_value();
        bool plain = !phased;
        std::optional<TaskList::Key> rowKey;
        if (plain && keyed) {
            rowKey = TaskList::key(row);
            plain = !layout.tagged.contains(*rowKey) && !layout.claimed.contains(*rowKey);
        }
        const IndexedItem* owner = plain ? ownerOf(row, headings) : nullptr;
        if (plain && last && last->owner == owner && sameFile(*last->entry, entry) &&
            last->row->item.section == row.item.section) {
            cut[last->at].rows.push_back(&entry);
            last->entry = &entry;
            last->row = &row;
            continue;
        }

        const QString id = TaskList::sectionID(row, headings, layout);
        const auto found = byID.constFind(id);
        if (hasPlan && found != byID.constEnd() && RowFacts::inFile(row, *layout.planFile)) {
            if (const std::optional<qsizetype> phase = layout.phase(row)) {
                Cut& plan = cut[*found];
                (openPhases.contains(*phase) ? plan.rows : plan.folded).push_back(&entry);
                continue;
            }
        }
        if (found != byID.constEnd()) {
            cut[*found].rows.push_back(&entry);
            if (plain) last = Last{&entry, &row, owner, *found};
            continue;
        }
        Section section;
        section.file = RowFacts::file(row);
        if (!rowKey && keyed) rowKey = TaskList::key(row);
        const auto tag = rowKey ? layout.tagged.constFind(*rowKey) : layout.tagged.constEnd();
        if (tag != layout.tagged.constEnd()) {
            section.title = QStringLiteral("Tagged #") + *tag;
            section.showsSources = true;
        } else {
            const std::optional<IndexedItem> headingItem = TaskList::heading(row, headings);
            section.heading = headingItem;
            section.title = TaskList::sectionTitle(row, headingItem);
            if (rowKey) {
                if (const auto claimed = layout.claimed.constFind(*rowKey);
                    claimed != layout.claimed.constEnd()) {
                    section.title += QStringLiteral(" · ") + *claimed;
                }
            }
            section.source = TaskList::source(section.file, project);
            section.block = blockOf(row, headingItem ? &*headingItem : nullptr, layout);
        }
        byID.insert(id, cut.size());
        if (plain) last = Last{&entry, &row, owner, cut.size()};
        cut.push_back({std::move(section), {&entry}, {}});
    }

    // A tests file's tally counts every test of the section, shown or not.
    for (Cut& entry : cut) {
        Section& section = entry.section;
        if (section.phases || section.showsSources) continue;
        const TaskListRow* first = entry.rows.empty() ? nullptr : entry.rows.front();
        if (first && first->facts ? !first->facts->testsFile
                                  : !isNamed(section.file.path, names(WellKnownFile::tests)))
            continue;
        const QString id = section.id();
        std::vector<TestState> states;
        for (const IndexedItem& item : everything()) {
            if (RowFacts::isTaggedHeading(item) || !RowFacts::inFile(item, section.file)) continue;
            const std::optional<TestState> state = item.item.testState();
            if (state && TaskList::sectionID(item, headings, layout) == id)
                states.push_back(*state);
        }
        if (!states.empty()) section.tally = TestTally::make(states);
    }

    if (hasPlan) {
        if (const auto found = byID.constFind(planID(*layout.planFile)); found != byID.constEnd()) {
            Cut& plan = cut[*found];
            const std::vector<Plan::Phase>& phases = layout.plan->phases;
            for (const std::vector<const TaskListRow*>* list : {&plan.rows, &plan.folded}) {
                for (const TaskListRow* entry : *list) {
                    const IndexedItem& row = *entry->item;
                    if (!RowFacts::inFile(row, *layout.planFile)) continue;
                    const std::optional<qsizetype> phase = phaseAt(phases, row.item.line);
                    if (phase && phases[size_t(*phase)].isComplete()) {
                        plan.section.justFinished.insert(*phase);
                    }
                }
            }
        }
    }
    return cut;
}

// The shown rows among the candidates, each with its place among them and its priority.
std::vector<TaskListRow> shownRows(const std::vector<IndexedItem>& candidates,
                                   const TaskList::Shown& shown)
{
    std::vector<TaskListRow> rows;
    rows.reserve(candidates.size());
    for (const IndexedItem& item : candidates) {
        if (!RowFacts::isTaggedHeading(item) && shown(item))
            rows.push_back(
                {&item, 0, RowFacts::priorityRank(item), item.item.kind == ItemKind::idea});
    }
    std::vector<TaskListRow*> order;
    order.reserve(rows.size());
    for (TaskListRow& row : rows) order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const TaskListRow* a, const TaskListRow* b) {
        return RowFacts::placeLess(*a->item, *b->item);
    });
    qsizetype place = 0;
    for (size_t at = 0; at < order.size(); ++at) {
        if (at > 0 && RowFacts::placeLess(*order[at - 1]->item, *order[at]->item)) ++place;
        order[at]->place = place;
    }
    return rows;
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
    // The key is spelled only when some item is pulled in by a tag.
    std::optional<Key> itemKey;
    if (!layout.tagged.isEmpty() || !layout.claimed.isEmpty()) itemKey = key(item);
    if (itemKey) {
        if (const auto tag = layout.tagged.constFind(*itemKey); tag != layout.tagged.constEnd())
            return QStringLiteral("tagged#Tagged #") + *tag;
    }
    // Looked up for every row: the owning heading is not copied.
    const IndexedItem* owner = ownerOf(item, headings);
    QString title = owner ? owner->item.displayText() : sectionTitle(item, std::nullopt);
    if (itemKey) {
        if (const auto claimed = layout.claimed.constFind(*itemKey);
            claimed != layout.claimed.constEnd()) {
            title += QStringLiteral(" · ") + *claimed;
        }
    }
    const QString line = owner ? QString::number(owner->item.line) : QStringLiteral("-1");
    QString id;
    id.reserve(item.root.size() + item.item.path.size() + line.size() + title.size() + 3);
    id += item.root;
    id += u'/';
    id += item.item.path;
    id += u'#';
    id += line;
    id += u'#';
    id += title;
    return id;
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

std::vector<TaskList::Section> TaskListSectioning::cut(std::vector<TaskListRow> rows,
                                                       const Everything& everything,
                                                       const std::vector<IndexedItem>& headings,
                                                       const std::optional<RootPath>& project,
                                                       const TaskListLayout& layout)
{
    std::deque<Cut> cut = cutRows(rows, everything, headings, project, layout);
    std::vector<TaskList::Section> sections;
    sections.reserve(cut.size());
    for (Cut& entry : cut) sections.push_back(materialized(std::move(entry)));
    return sections;
}

std::vector<TaskList::Section> TaskListSectioning::ranked(
    std::vector<TaskListRow> rows, const Everything& everything,
    const std::vector<IndexedItem>& headings, const std::optional<RootPath>& project,
    const std::optional<IndexedItem>& raising, const TaskListLayout& layout, bool finishedOnly)
{
    const std::optional<QString> raised =
        raising ? std::optional(TaskList::sectionID(*raising, headings, layout)) : std::nullopt;
    std::deque<Cut> cut = cutRows(rows, everything, headings, project, layout);

    for (Cut& entry : cut) {
        // The rows stand in place order already, so place breaks the remaining ties.
        std::stable_sort(entry.rows.begin(), entry.rows.end(),
                         [](const TaskListRow* a, const TaskListRow* b) {
                             if (a->idea != b->idea) return b->idea;
                             return a->priority < b->priority;
                         });
        if (!entry.section.phases) continue;
        // Phase by phase, keeping the row order within a phase.
        std::vector<std::pair<qsizetype, size_t>> order;
        order.reserve(entry.rows.size());
        for (size_t i = 0; i < entry.rows.size(); ++i) {
            order.emplace_back(entry.section.phase(*entry.rows[i]->item).value_or(0), i);
        }
        std::stable_sort(order.begin(), order.end());
        std::vector<const TaskListRow*> phased;
        phased.reserve(entry.rows.size());
        for (const auto& [phase, i] : order) phased.push_back(entry.rows[i]);
        entry.rows = std::move(phased);
    }

    // Sections are large: the order is settled on records that point to them, each with what
    // the order compares worked out once.
    std::vector<Ranked> ranked;
    ranked.reserve(cut.size());
    // A file's part can only have the id of a part of the same file.
    const std::optional<RootPath> raisingFile =
        raising ? std::optional(RowFacts::file(*raising)) : std::nullopt;
    for (size_t i = 0; i < cut.size(); ++i) {
        Ranked record = rank(cut[i], qsizetype(i));
        const TaskList::Section& section = cut[i].section;
        if (raised && (section.phases || section.showsSources || section.file == *raisingFile))
            record.raised = section.id() == *raised;
        if (const auto found = layout.editing.constFind(section.file);
            found != layout.editing.constEnd())
            record.edited = *found;
        ranked.push_back(std::move(record));
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        if (a.raised != b.raised) return a.raised;
        const bool aPlan = a.cut->section.phases.has_value();
        const bool bPlan = b.cut->section.phases.has_value();
        if (aPlan != bPlan) return aPlan;
        const bool aUrgent = !a.ideasOnly && a.best == 0;
        const bool bUrgent = !b.ideasOnly && b.best == 0;
        if (aUrgent != bUrgent) return aUrgent;
        if (!aUrgent) {
            const std::optional<QDateTime>& aEdited = a.edited;
            const std::optional<QDateTime>& bEdited = b.edited;
            if (aEdited.has_value() != bEdited.has_value()) return aEdited.has_value();
            if (aEdited && *aEdited != *bEdited) return *aEdited > *bEdited;
            if (a.ideasOnly != b.ideasOnly) return !a.ideasOnly;
        }
        if (a.best != b.best) return a.best < b.best;
        return a.at < b.at;
    });

    std::vector<TaskList::Section> ordered;
    ordered.reserve(ranked.size());
    for (Ranked& record : ranked) {
        if (finishedOnly) {
            std::erase_if(record.cut->rows,
                          [](const TaskListRow* row) { return !row->item->item.isDone(); });
            std::erase_if(record.cut->folded,
                          [](const TaskListRow* row) { return !row->item->item.isDone(); });
        }
        ordered.push_back(materialized(std::move(*record.cut)));
    }
    return ordered;
}

std::vector<TaskList::Section> TaskList::sections(const std::vector<IndexedItem>& candidates,
                                                  const std::vector<IndexedItem>* all,
                                                  const std::vector<IndexedItem>& headings,
                                                  const std::optional<RootPath>& project,
                                                  const Layout& layout, const Shown& shown)
{
    const std::vector<IndexedItem>& everything = all ? *all : candidates;
    return TaskListSectioning::cut(
        shownRows(candidates, shown),
        [&]() -> const std::vector<IndexedItem>& { return everything; }, headings, project, layout);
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
    const std::vector<IndexedItem>& everything = all ? *all : candidates;
    return TaskListSectioning::ranked(
        shownRows(candidates, shown),
        [&]() -> const std::vector<IndexedItem>& { return everything; }, headings, project, raising,
        layout);
}

}  // namespace quorlen
