#include "TaskList/TaskList.h"

#include "Model/WellKnownFile.h"
#include "Projects/ProjectHealth.h"
#include "TaskList/RowFacts.h"
#include "TaskList/TaskListLayout.h"
#include "TaskList/TaskListSectioning.h"

#include <algorithm>
#include <span>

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
    const QList<SectionFocus::Heading>* found = layout.headings.find(RowFacts::file(row));
    if (!found) return std::nullopt;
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

// The rows of a section being cut: pointers until the order is settled, then shared (or
// copied, for items outside the snapshot) once. The pointers of all sections lie in one list,
// each section's rows and then its folded rows together.
struct Cut {
    const TaskListRow* first = nullptr;  // the row that began it
    std::span<const TaskListRow*> rows;
    std::span<const TaskListRow*> folded;
    size_t rowCount = 0;  // while cutting
    size_t foldedCount = 0;
};

// The sections cut (without their rows), each one's rows, and the one list the row pointers
// lie in. The sections are made once, in place: a list of thousands is large.
struct Cuts {
    std::vector<TaskList::Section> sections;
    std::vector<Cut> cut;
    std::vector<const TaskListRow*> rows;
};

struct Ranked {
    size_t at;
    bool ideasOnly = true;
    int best = 5;
    bool raised = false;
    bool plan = false;                  // the section of a plan's phases
    const QDateTime* edited = nullptr;  // the file's edit, while it is being edited
    // That edit as the order compares it: an invalid moment before every valid one, valid ones
    // by their milliseconds. Worked out once, as a sort compares each record many times.
    bool editedValid = false;
    qint64 editedMs = 0;
};

Ranked rank(const Cut& cut, size_t at)
{
    Ranked ranked{at, true, 5, false, false, nullptr};
    for (const TaskListRow* row : cut.rows) {
        if (!row->idea) ranked.ideasOnly = false;
    }
    for (const TaskListRow* row : cut.rows) {
        if (!ranked.ideasOnly && row->idea) continue;
        ranked.best = std::min(ranked.best, row->priority);
    }
    return ranked;
}

// The rows shared, with `finishedOnly` only the done ones.
std::vector<TaskList::SharedItem> shared(std::span<const TaskListRow* const> rows,
                                         bool finishedOnly)
{
    std::vector<TaskList::SharedItem> items;
    items.reserve(rows.size());
    for (const TaskListRow* row : rows) {
        if (finishedOnly && !row->item->item.isDone()) continue;
        if (row->shared)
            items.emplace_back(*row->shared, *row->item);
        else
            items.emplace_back(*row->item);
    }
    return items;
}

void materialize(const Cut& cut, TaskList::Section& section, bool finishedOnly = false)
{
    section.rows = shared(cut.rows, finishedOnly);
    section.set(&TaskList::Section::Extras::folded, shared(cut.folded, finishedOnly));
}

// Sorts stably; the sections' few rows without a buffer.
template <class Less>
void stableSort(std::span<const TaskListRow*> rows, Less less)
{
    if (rows.size() > 32) {
        std::stable_sort(rows.begin(), rows.end(), less);
        return;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const TaskListRow* row = rows[i];
        size_t at = i;
        for (; at > 0 && less(row, rows[at - 1]); --at) rows[at] = rows[at - 1];
        rows[at] = row;
    }
}

// Whether each file's rows follow each other, so that a file left is never met again.
bool filesTogether(const std::vector<const TaskListRow*>& order)
{
    std::vector<bool> numbered;  // by file number: left already
    QSet<RootPath> named;
    for (size_t at = 0; at < order.size(); ++at) {
        const TaskListRow& row = *order[at];
        if (at > 0) {
            const TaskListRow& before = *order[at - 1];
            const bool same = row.file >= 0 && before.file >= 0
                                  ? row.file == before.file
                                  : row.item->item.path == before.item->item.path &&
                                        row.item->root == before.item->root;
            if (same) continue;
        }
        if (row.file >= 0) {
            if (size_t(row.file) >= numbered.size()) numbered.resize(size_t(row.file) + 1, false);
            if (numbered[size_t(row.file)]) return false;
            numbered[size_t(row.file)] = true;
        } else {
            const RootPath file{row.item->root, row.item->item.path};
            if (named.contains(file)) return false;
            named.insert(file);
        }
    }
    return true;
}

// The rows sorted by place (stably), then cut into sections in first-seen order.
Cuts cutRows(std::vector<TaskListRow>& rows, const TaskListSectioning::Everything& everything,
             const std::vector<IndexedItem>& headings, const std::optional<RootPath>& project,
             const TaskListLayout& layout, const std::atomic<bool>* stop = nullptr)
{
    using Section = TaskList::Section;
    Cuts cuts;
    std::vector<Section>& sections = cuts.sections;
    std::vector<Cut>& cut = cuts.cut;
    const auto addSection = [&](const TaskListRow* first) -> Section& {
        cut.push_back({first, {}, {}});
        return sections.emplace_back();
    };
    QHash<QString, size_t> byID;
    const bool hasPlan = layout.planFile && layout.plan;
    const QSet<qsizetype> openPhases = layout.openPhases();
    if (hasPlan) {
        Section plan;
        plan.title = QStringLiteral("Plan");
        plan.file = *layout.planFile;
        plan.source = TaskList::source(*layout.planFile, project);
        Section::Extras& extras = plan.extras();
        extras.phases = layout.plan->phases;
        extras.currentPhase = layout.currentPhase();
        extras.openPhases = openPhases;
        extras.focusedPhases = layout.focusedPhases();
        byID.insert(planID(*layout.planFile), 0);
        addSection(nullptr) = std::move(plan);
    }

    // The rows in place order; sorted as pointers, which are small.
    std::vector<const TaskListRow*> order;
    order.reserve(rows.size());
    for (const TaskListRow& row : rows) order.push_back(&row);
    const auto byPlace = [](const TaskListRow* a, const TaskListRow* b) {
        return a->place < b->place;
    };
    if (!std::is_sorted(order.begin(), order.end(), byPlace))
        std::stable_sort(order.begin(), order.end(), byPlace);
    // Mostly one section per file; a file under several headings has more, and the room grows
    // for them (what is left unused is let go of once the cut is done).
    {
        size_t files = 1;
        for (size_t at = 1; at < order.size(); ++at)
            if (order[at]->file < 0 || order[at]->file != order[at - 1]->file) ++files;
        sections.reserve(sections.size() + files);
        cut.reserve(sections.capacity());
    }

    // Each row's section, numbered as `cut`; folded rows (of plan phases shown closed) with the
    // top bit set. The row pointers are laid out by section once the cut is done.
    constexpr size_t foldedBit = size_t(1) << (sizeof(size_t) * 8 - 1);
    std::vector<size_t> sectionOf;
    sectionOf.reserve(rows.size());
    const auto add = [&](size_t at) {
        sectionOf.push_back(at);
        ++cut[at].rowCount;
    };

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
    // It relies on each file's rows coming together in place order. Places number the files in
    // order, but files whose names are equal once normalised share their places and their lines
    // interleave: checked, and such rows are cut by id.
    const bool byFile = !keyed && !hasPlan && filesTogether(order);
    const TaskListRow* previous = nullptr;
    std::vector<size_t> fileSections;
    // Whether a file's project is the group's, remembered for the last project asked about:
    // the files of a project share its copy.
    const QChar* askedRoot = nullptr;
    const QChar* askedPath = nullptr;
    bool askedSame = false;
    const auto sameProject = [&](const RootPath& asked, const RootPath& owner) {
        if (asked.root.constData() != askedRoot || asked.path.constData() != askedPath) {
            askedRoot = asked.root.constData();
            askedPath = asked.path.constData();
            askedSame = asked.isSame(owner);
        }
        return askedSame;
    };
    for (size_t i = 0; i < order.size(); ++i) {
        // A group of a whole notes folder has tens of thousands of rows: a stopped build is
        // looked for every few hundred of them.
        if (stop && i % 512 == 0 && stop->load(std::memory_order_relaxed)) return {};
        const TaskListRow& entry = *order[i];
        const IndexedItem& row = *entry.item;
        if (byFile) {
            // The texts of the files a few rows ahead are fetched early: a new section
            // copies its file's texts, which are seldom in the cache.
            if (i + 16 < order.size() && order[i + 16]->text) {
                __builtin_prefetch(order[i + 16]->text);
                __builtin_prefetch(&order[i + 16]->text->source);
            }
            if (i + 8 < order.size() && order[i + 8]->text)
                __builtin_prefetch(order[i + 8]->text->name.data_ptr().d);
            const bool sameAsPrevious = previous && sameFile(*previous, entry);
            previous = &entry;
            // The facts, when given, spare reading the item itself.
            const IndexedItem* owner =
                entry.facts && !entry.facts->sectionChild ? nullptr : ownerOf(row, headings);
            const bool bothOutside = entry.facts && last && last->entry->facts &&
                                     !entry.facts->inSection && !last->entry->facts->inSection;
            if (sameAsPrevious && last && last->owner == owner &&
                (bothOutside || last->row->item.section == row.item.section)) {
                add(last->at);
                last->entry = &entry;
                last->row = &row;
                continue;
            }
            if (!sameAsPrevious) fileSections.clear();
            const qsizetype ownerLine = owner ? owner->item.line : -1;
            // The file from the caller's list when it has one (read in file order), so that the
            // title of a line outside any named section needs nothing of the item itself.
            QString title =
                owner ? owner->item.displayText()
                : entry.facts && entry.path && !entry.facts->inSection
                    ? (entry.text ? entry.text->name : RowFacts::fileName(entry.path->path))
                    : TaskList::sectionTitle(row, std::nullopt);
            const auto found =
                std::find_if(fileSections.begin(), fileSections.end(), [&](size_t at) {
                    const Section& section = sections[at];
                    const qsizetype line = section.heading ? section.heading->item.line : -1;
                    return line == ownerLine && section.title == title;
                });
            if (found != fileSections.end()) {
                add(*found);
                last = Last{&entry, &row, owner, *found};
                continue;
            }
            Section& section = addSection(&entry);
            if (entry.text) {
                // The file's texts kept for every build share their storage.
                const TaskListFileText& text = *entry.text;
                section.file = text.file;
                section.source = project && text.project && sameProject(*text.project, *project)
                                     ? text.source
                                     : TaskList::source(section.file, project);
            } else {
                section.file = entry.path ? *entry.path : RowFacts::file(row);
                section.source = TaskList::source(section.file, project);
            }
            if (owner) section.heading = *owner;
            section.title = std::move(title);
            if (entry.headed) section.set(&Section::Extras::block, blockOf(row, owner, layout));
            last = Last{&entry, &row, owner, cut.size() - 1};
            fileSections.push_back(cut.size() - 1);
            add(cut.size() - 1);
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
            add(last->at);
            last->entry = &entry;
            last->row = &row;
            continue;
        }

        const QString id = TaskList::sectionID(row, headings, layout);
        const auto found = byID.constFind(id);
        if (hasPlan && found != byID.constEnd() && RowFacts::inFile(row, *layout.planFile)) {
            if (const std::optional<qsizetype> phase = layout.phase(row)) {
                if (openPhases.contains(*phase)) {
                    add(*found);
                } else {
                    sectionOf.push_back(*found | foldedBit);
                    ++cut[*found].foldedCount;
                }
                continue;
            }
        }
        if (found != byID.constEnd()) {
            add(*found);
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
            section.set(&Section::Extras::block,
                        blockOf(row, headingItem ? &*headingItem : nullptr, layout));
        }
        byID.insert(id, cut.size());
        if (plain) last = Last{&entry, &row, owner, cut.size()};
        addSection(&entry) = std::move(section);
        add(cut.size() - 1);
    }

    // A section is large and a list of all tasks cuts tens of thousands: room that grew by
    // doubling past the count, or that rows without a file number counted one each, would stay
    // unused for as long as the list is kept.
    if (sections.capacity() - sections.size() > sections.size() / 8) {
        sections.shrink_to_fit();
        cut.shrink_to_fit();
    }

    // Each section's rows, then its folded rows, in row order.
    cuts.rows.resize(sectionOf.size());
    {
        std::vector<size_t> next;
        next.reserve(cut.size() * 2);
        size_t start = 0;
        for (Cut& entry : cut) {
            const std::span<const TaskListRow*> all(cuts.rows.data() + start,
                                                    entry.rowCount + entry.foldedCount);
            entry.rows = all.first(entry.rowCount);
            entry.folded = all.last(entry.foldedCount);
            next.push_back(start);
            next.push_back(start + entry.rowCount);
            start += all.size();
        }
        for (size_t at = 0; at < sectionOf.size(); ++at) {
            const size_t section = sectionOf[at] & ~foldedBit;
            const bool isFolded = (sectionOf[at] & foldedBit) != 0;
            cuts.rows[next[section * 2 + (isFolded ? 1 : 0)]++] = order[at];
        }
    }

    // A tests file's tally counts every test of the section, shown or not.
    for (size_t at = 0; at < cut.size(); ++at) {
        const Cut& entry = cut[at];
        Section& section = sections[at];
        if (section.phases() || section.showsSources) continue;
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
        if (!states.empty()) section.extras().tally = TestTally::make(states);
    }

    if (hasPlan) {
        if (const auto found = byID.constFind(planID(*layout.planFile)); found != byID.constEnd()) {
            const Cut& plan = cut[*found];
            const std::vector<Plan::Phase>& phases = layout.plan->phases;
            for (const std::span<const TaskListRow*>* list : {&plan.rows, &plan.folded}) {
                for (const TaskListRow* entry : *list) {
                    const IndexedItem& row = *entry->item;
                    if (!RowFacts::inFile(row, *layout.planFile)) continue;
                    const std::optional<qsizetype> phase = phaseAt(phases, row.item.line);
                    if (phase && phases[size_t(*phase)].isComplete()) {
                        sections[*found].extras().justFinished.insert(*phase);
                    }
                }
            }
        }
    }
    return cuts;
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
    Cuts cuts = cutRows(rows, everything, headings, project, layout);
    for (size_t at = 0; at < cuts.cut.size(); ++at) materialize(cuts.cut[at], cuts.sections[at]);
    return std::move(cuts.sections);
}

std::vector<TaskList::Section> TaskListSectioning::ranked(
    std::vector<TaskListRow> rows, const Everything& everything,
    const std::vector<IndexedItem>& headings, const std::optional<RootPath>& project,
    const std::optional<IndexedItem>& raising, const TaskListLayout& layout, bool finishedOnly,
    const std::atomic<bool>* stop)
{
    const std::optional<QString> raised =
        raising ? std::optional(TaskList::sectionID(*raising, headings, layout)) : std::nullopt;
    Cuts cuts = cutRows(rows, everything, headings, project, layout, stop);
    if (stop && stop->load(std::memory_order_relaxed)) return {};
    std::vector<Cut>& cut = cuts.cut;
    std::vector<TaskList::Section>& sections = cuts.sections;

    for (size_t at = 0; at < cut.size(); ++at) {
        Cut& entry = cut[at];
        const TaskList::Section& section = sections[at];
        // The rows stand in place order already, so place breaks the remaining ties.
        stableSort(entry.rows, [](const TaskListRow* a, const TaskListRow* b) {
            if (a->idea != b->idea) return b->idea;
            return a->priority < b->priority;
        });
        if (!section.phases()) continue;
        // Phase by phase, keeping the row order within a phase.
        std::vector<std::pair<qsizetype, size_t>> order;
        order.reserve(entry.rows.size());
        for (size_t i = 0; i < entry.rows.size(); ++i) {
            order.emplace_back(section.phase(*entry.rows[i]->item).value_or(0), i);
        }
        std::stable_sort(order.begin(), order.end());
        std::vector<const TaskListRow*> phased;
        phased.reserve(entry.rows.size());
        for (const auto& [phase, i] : order) phased.push_back(entry.rows[i]);
        std::copy(phased.begin(), phased.end(), entry.rows.begin());
    }

    // Sections are large: the order is settled on records that point to them, each with what
    // the order compares worked out once.
    std::vector<Ranked> ranked;
    ranked.reserve(cut.size());
    // A file's part can only have the id of a part of the same file.
    const std::optional<RootPath> raisingFile =
        raising ? std::optional(RowFacts::file(*raising)) : std::nullopt;
    for (size_t i = 0; i < cut.size(); ++i) {
        Ranked record = rank(cut[i], i);
        const TaskList::Section& section = sections[i];
        record.plan = section.phases().has_value();
        if (raised && (section.phases() || section.showsSources || section.file == *raisingFile))
            record.raised = section.id() == *raised;
        // A section's file is the file of the row that began it.
        if (const TaskListRow* first = cut[i].first; first && first->knowsEdited) {
            record.edited = first->edited;
        } else if (!layout.editing.isEmpty()) {
            if (const auto found = layout.editing.constFind(section.file);
                found != layout.editing.constEnd())
                record.edited = &*found;
        }
        if (record.edited && record.edited->isValid()) {
            record.editedValid = true;
            record.editedMs = record.edited->toMSecsSinceEpoch();
        }
        ranked.push_back(record);
    }
    std::stable_sort(ranked.begin(), ranked.end(), [&](const Ranked& a, const Ranked& b) {
        if (a.raised != b.raised) return a.raised;
        if (a.plan != b.plan) return a.plan;
        const bool aUrgent = !a.ideasOnly && a.best == 0;
        const bool bUrgent = !b.ideasOnly && b.best == 0;
        if (aUrgent != bUrgent) return aUrgent;
        if (!aUrgent) {
            const QDateTime* aEdited = a.edited;
            const QDateTime* bEdited = b.edited;
            if ((aEdited != nullptr) != (bEdited != nullptr)) return aEdited != nullptr;
            if (aEdited && (a.editedValid != b.editedValid || a.editedMs != b.editedMs))
                return a.editedValid != b.editedValid ? a.editedValid : a.editedMs > b.editedMs;
            if (a.ideasOnly != b.ideasOnly) return !a.ideasOnly;
        }
        if (a.best != b.best) return a.best < b.best;
        return a.at < b.at;
    });

    for (size_t at = 0; at < cut.size(); ++at) materialize(cut[at], sections[at], finishedOnly);
    // Into the ranked order in place: each cycle of the order moves its sections round once.
    std::vector<bool> done(ranked.size(), false);
    for (size_t start = 0; start < ranked.size(); ++start) {
        if (done[start] || ranked[start].at == start) continue;
        TaskList::Section held = std::move(sections[start]);
        size_t at = start;
        while (ranked[at].at != start) {
            sections[at] = std::move(sections[ranked[at].at]);
            done[at] = true;
            at = ranked[at].at;
        }
        sections[at] = std::move(held);
        done[at] = true;
    }
    return std::move(cuts.sections);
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
