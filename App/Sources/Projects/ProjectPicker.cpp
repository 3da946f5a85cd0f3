/*
 * Works out the project picker from plain values in two passes: rows() gives the targets the
 * keyboard walks, and list() turns the same input into lines, headings and folds whose lines point
 * back into those rows. While nothing is typed, both take today's projects from todayEntries(), so
 * an entry under Today isn't repeated under its folder. Call rows() first and hand its result to
 * list() with the same Input, since a line carries the index of its row. Nothing is kept between
 * calls.
 */
#include "Projects/ProjectPicker.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::ProjectPicker {

namespace {

// The words must already be lower-case, as words() returns them; only the text is lowered here.
bool allIn(const QStringList& words, const QString& text)
{
    const QString lower = text.toLower();
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QString& word) { return lower.contains(word); });
}

bool contains(const std::vector<PickerEntry>& entries, const RootPath& ref)
{
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const PickerEntry& entry) { return entry.ref == ref; });
}

// On the board no project counts as picked, even if a pick is still set, so todayEntries() leaves
// none out for it and list() marks no project as current.
std::optional<RootPath> picked(const Input& input)
{
    return input.onBoard ? std::nullopt : input.pick;
}

}  // namespace

// An entry's id holds a slash, so it can't equal "board" or "all". list() relies on this when it
// looks up rows by id.
QString Row::id() const
{
    if (board) return u"board"_s;
    if (!entry) return u"all"_s;
    return entry->ref.root + u'/' + entry->ref.path;
}

QStringList words(const QString& query)
{
    return query.toLower().split(u' ', Qt::SkipEmptyParts);
}

// Each word may be found in a different name: "red plan" matches an entry named "Plan" that has
// "Red" as another name. Without words everything matches.
bool matches(const PickerEntry& entry, const QStringList& words)
{
    const QString name = entry.name.toLower();
    QStringList others;
    for (const QString& other : entry.otherNames) others << other.toLower();
    return std::all_of(words.cbegin(), words.cend(), [&](const QString& word) {
        return name.contains(word) ||
               std::any_of(others.cbegin(), others.cend(),
                           [&](const QString& other) { return other.contains(word); });
    });
}

// Keeps the order of todayProjects, not that of the entries. A project that is skipped, because it
// is picked, has no entry or is repeated, uses up none of the five places.
std::vector<PickerEntry> todayEntries(const Input& input)
{
    const std::optional<RootPath> pick = picked(input);
    std::vector<PickerEntry> today;
    for (const RootPath& project : input.todayProjects) {
        if (pick && project == *pick) continue;
        const auto found =
            std::find_if(input.entries.cbegin(), input.entries.cend(),
                         [&](const PickerEntry& entry) { return entry.ref == project; });
        if (found == input.entries.cend() || contains(today, project)) continue;
        today.push_back(*found);
        if (today.size() == 5) break;
    }
    return today;
}

std::vector<Row> rows(const Input& input)
{
    const QStringList typed = words(input.query);
    std::vector<Row> made;
    if (!typed.isEmpty()) {
        // With the default title, "all" gives the All line first and "All projects" last, around
        // the matching entries, while "today" gives only the first of the two.
        if (allIn(typed, input.allTitle)) made.push_back({});
        for (const PickerEntry& entry : input.entries)
            if (matches(entry, typed)) made.push_back({entry, false});
        if (allIn(typed, QString::fromUtf8(boardTitle))) made.push_back({std::nullopt, true});
        return made;
    }
    made.push_back({});
    made.push_back({std::nullopt, true});
    const std::vector<PickerEntry> today = todayEntries(input);
    for (const PickerEntry& entry : today) made.push_back({entry, false});
    for (const PickerEntry& entry : input.entries) {
        if (contains(today, entry.ref)) continue;
        // A quiet entry in a closed fold gets no row, so the keyboard passes over it. One that is
        // among today's projects already has its row from the loop above.
        if (entry.quiet && !input.quietOpen.contains(entry.folder)) continue;
        made.push_back({entry, false});
    }
    return made;
}

QStringList folders(const std::vector<PickerEntry>& entries)
{
    QStringList made;
    for (const PickerEntry& entry : entries)
        if (!made.contains(entry.folder)) made << entry.folder;
    return made;
}

// Depth 2 gives 12 + 28 = 40. Depth 7 is held at 4 and gives 68, and a negative depth counts as 0.
int inset(int depth)
{
    return 12 + 14 * std::clamp(depth, 0, 4);
}

std::vector<Drawn> list(const Input& input, const std::vector<Row>& rows)
{
    const std::optional<RootPath> pick = picked(input);
    // A line finds its row by the row's identity: the first of them in the row list.
    QHash<QString, qsizetype> positions;
    positions.reserve(qsizetype(rows.size()));
    // Walking backwards lets the lowest index win: for equal ids at 5 and 2, the insert for 2
    // replaces the one for 5.
    for (qsizetype i = qsizetype(rows.size()) - 1; i >= 0; --i)
        positions.insert(rows[size_t(i)].id(), i);
    const auto index = [&](const Row& row) -> qsizetype { return positions.value(row.id(), 0); };
    const auto entryLine = [&](const PickerEntry& entry, bool flat, bool showsFolder) {
        Line line;
        line.row = index(Row{entry, false});
        // Only a nested entry in its folder's section is shortened. Today and search lines stand
        // outside that section, so they keep the full name.
        const bool shortened = !flat && !showsFolder && entry.depth > 0 && entry.shortPath;
        line.name = shortened ? *entry.shortPath : entry.name;
        line.detail = showsFolder ? entry.folder : QString();
        line.span = entry.span;
        line.depth = flat ? 0 : entry.depth;
        line.current = pick && entry.ref == *pick;
        return line;
    };
    const auto fixedLine = [&](bool board) {
        Line line;
        line.row = index(Row{std::nullopt, board});
        line.board = board;
        if (board) {
            line.name = QString::fromUtf8(boardTitle);
            line.current = input.onBoard;
        } else {
            line.name = input.allTitle;
            line.detail = u"Alt+Ctrl+1"_s;
            line.current = !pick && !input.onBoard;
        }
        return line;
    };

    std::vector<Drawn> drawn;
    if (!input.query.isEmpty()) {
        if (rows.empty()) {
            drawn.push_back(Note{u"No project matches."_s});
            return drawn;
        }
        for (const Row& row : rows) {
            if (row.entry)
                drawn.push_back(entryLine(*row.entry, false, true));
            else
                drawn.push_back(fixedLine(row.board));
        }
        return drawn;
    }
    drawn.push_back(fixedLine(false));
    drawn.push_back(fixedLine(true));
    const std::vector<PickerEntry> today = todayEntries(input);
    if (!today.empty()) {
        drawn.push_back(Heading{u"Today"_s});
        for (const PickerEntry& entry : today) drawn.push_back(entryLine(entry, true, false));
    }
    std::vector<PickerEntry> rest;
    for (const PickerEntry& entry : input.entries)
        if (!contains(today, entry.ref)) rest.push_back(entry);
    for (const QString& folder : folders(rest)) {
        // Asks all the entries, not just the rest, so a watched folder that is itself a project
        // (empty path) gets no heading even when its own line has moved up to Today.
        const bool topIsProject = std::any_of(
            input.entries.cbegin(), input.entries.cend(),
            [&](const PickerEntry& e) { return e.folder == folder && e.ref.path.isEmpty(); });
        if (!topIsProject) drawn.push_back(Heading{folder});
        // These pointers go into rest, which must not change while they are in use.
        std::vector<const PickerEntry*> quiet;
        for (const PickerEntry& entry : rest) {
            if (entry.folder != folder) continue;
            if (entry.quiet)
                quiet.push_back(&entry);
            else
                drawn.push_back(entryLine(entry, false, false));
        }
        if (quiet.empty()) continue;
        const bool open = input.quietOpen.contains(folder);
        // The count leaves out quiet projects already drawn under Today. The fold follows the
        // folder's other projects.
        drawn.push_back(QuietLine{folder, int(quiet.size()), open});
        if (open)
            for (const PickerEntry* entry : quiet) drawn.push_back(entryLine(*entry, false, false));
    }
    return drawn;
}

}  // namespace quorlen::ProjectPicker
