/*
 * Words a project's health signals as flags and looks for open tasks that already cover them.
 * flags() sends each signal to the builder for its type, and a signal of missing files becomes one
 * flag per file. The builders also set `task` and `names`, on which tracking() relies: a flag
 * without a task is passed over. tracking() first tries the remembered keys, then searches the
 * text of the items for the flags still without one. Everything needed is passed in, and nothing
 * is kept between calls.
 */
#include "Projects/HealthFlag.h"

#include "TaskList/TaskList.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Compares calendar years, not the time between: 31 December and 1 January differ though they are
// a day apart.
bool otherYear(const QDateTime& moment, const FriendlyDate& dates, const QDateTime& now)
{
    return dates.calendar.day(moment).year() != dates.calendar.day(now).year();
}

// Strictly more than half of the others have the file; fewer than two others never tell.
bool mostHave(const QString& file, const std::vector<ProjectHealth>& others)
{
    if (others.size() < 2) return false;
    std::size_t lacking = 0;
    for (const ProjectHealth& other : others) {
        // A project lacks the file only if one of its signals lists it, so a record without a
        // missing-files signal counts as having it.
        const bool lacks = std::ranges::any_of(other.signalList, [&](const HealthSignal& signal) {
            const auto* missing = std::get_if<HealthSignal::MissingSetup>(&signal.value);
            return missing && missing->files.contains(file);
        });
        if (lacks) ++lacking;
    }
    // Doubling avoids the rounding of a division: 2 of 4 gives 4 > 4, which is false, while 3 of 5
    // gives 6 > 5, which is true.
    return 2 * (others.size() - lacking) > others.size();
}

// Leaves `task` and `names` unset, so tracking() never looks for a task for recency.
HealthFlag recencyFlag(const HealthSignal& signal, const HealthSignal::Recency& recency,
                       const FriendlyDate& dates, const QDateTime& now)
{
    HealthFlag flag;
    flag.id = u"recency"_s;
    flag.kind = HealthFlag::Recency{};
    flag.tone = signal.tone();
    const QDateTime& last = recency.lastActivity;
    const bool withYear = otherYear(last, dates, now);
    if (recency.stale)
        flag.label = u"Quiet since "_s + dates.absolute(last, withYear);
    else if (dates.isRelative(last, now))
        flag.label = u"Active "_s + dates.relative(last, now);
    else
        flag.label = u"Active on "_s + dates.absolute(last, true);
    // The detail is always a date, so a relative label still has the exact day beneath it.
    flag.detail = u"Last change "_s + dates.absolute(last, withYear);
    return flag;
}

// Works without `info` too: the name is then the bare path, and the count of commits stays 0, so
// the detail falls back to the last change.
HealthFlag driftFlag(const HealthSignal& signal, const HealthSignal::DocDrift& drift,
                     const std::optional<ProjectInfo>& info, const FriendlyDate& dates)
{
    HealthFlag flag;
    flag.id = u"drift:"_s + drift.doc;
    flag.kind = HealthFlag::Drift{drift.doc};
    flag.tone = signal.tone();
    const QString name =
        info ? TaskList::source(RootPath{info->ref.root, drift.doc}, info->ref) : drift.doc;
    // Only commits strictly after the review count; one at the very same moment does not.
    const auto later =
        info ? std::ranges::count_if(
                   info->commits, [&](const QDateTime& commit) { return commit > drift.reviewed; })
             : 0;
    // One later commit reads "1 commit since", three read "3 commits since", and none gives "last
    // change" with its date.
    const QString since = later > 0 ? QString::number(later) + u" commit"_s +
                                          (later == 1 ? u""_s : u"s"_s) + u" since"_s
                                    : u"last change "_s + dates.absolute(drift.lastActivity, false);
    flag.label = name + u" may be out of date"_s;
    flag.detail = u"Reviewed "_s + dates.absolute(drift.reviewed, false) + u" · "_s + since;
    const QString fileName = drift.doc.section(u'/', -1);
    flag.task = u"Review "_s + fileName;
    // The dot must come after the first character, so ".notes" stays whole instead of leaving an
    // empty word to search for. "guide.v2.md" loses only its last ending and gives "guide.v2".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    flag.names = dot > 0 ? fileName.left(dot) : fileName;
    return flag;
}

// `names` is the bare name without ".md", so a task that says just "README" is found as well as
// one that says "README.md".
HealthFlag setupFlag(const HealthSignal& signal, const QString& file,
                     const std::vector<ProjectHealth>& others)
{
    HealthFlag flag;
    const QString shown = file == u"LICENSE"_s ? file : file + u".md"_s;
    flag.id = u"setup:"_s + file;
    flag.kind = HealthFlag::SetupFile{file};
    flag.tone = signal.tone();
    flag.names = file;
    flag.label = u"No "_s + shown;
    if (mostHave(file, others)) flag.detail = u"Most projects here have one"_s;
    if (file == u"CHANGELOG"_s)
        flag.task = u"Start a "_s + shown;
    else if (file == u"README"_s)
        flag.task = u"Write a "_s + shown;
    else
        flag.task = u"Add a "_s + shown;
    return flag;
}

}  // namespace

std::vector<HealthFlag> HealthFlag::flags(const std::optional<ProjectHealth>& health,
                                          const std::optional<ProjectInfo>& info,
                                          const std::vector<ProjectHealth>& others,
                                          const FriendlyDate& dates, const QDateTime& now)
{
    std::vector<HealthFlag> made;
    if (!health) return made;
    for (const HealthSignal& signal : health->signalList) {
        // The last branch uses std::get, which throws on any other type, so a new kind of signal
        // needs its own branch before it.
        if (const auto* recency = std::get_if<HealthSignal::Recency>(&signal.value))
            made.push_back(recencyFlag(signal, *recency, dates, now));
        else if (const auto* drift = std::get_if<HealthSignal::DocDrift>(&signal.value))
            made.push_back(driftFlag(signal, *drift, info, dates));
        else
            for (const QString& file : std::get<HealthSignal::MissingSetup>(signal.value).files)
                made.push_back(setupFlag(signal, file, others));
    }
    return made;
}

std::vector<HealthFlag> HealthFlag::shown(std::vector<HealthFlag> flags, bool leavesOutRecency)
{
    if (leavesOutRecency)
        std::erase_if(flags, [](const HealthFlag& flag) { return flag.isRecency(); });
    return flags;
}

// Stored tasks are looked up by this exact text, so changing its form, or that of a flag's id,
// would lose sight of those already remembered.
QString HealthFlag::entryKey(const RootPath& project, const QString& id)
{
    return project.root + u'/' + project.path + u'|' + id;
}

std::optional<IndexedItem> HealthFlag::tracking(const ItemsView& located,
                                                const std::optional<TaskListKey>& remembered) const
{
    // front() has an element here because the result holds one slot for each flag passed.
    return tracking({*this}, located, {remembered}).front();
}

std::vector<std::optional<IndexedItem>> HealthFlag::tracking(
    const std::vector<HealthFlag>& flags, const ItemsView& located,
    const std::vector<std::optional<TaskListKey>>& remembered)
{
    // Slots line up with `flags` by index, and one left empty means no task tracks that flag.
    std::vector<std::optional<IndexedItem>> found(flags.size());
    // Used by both passes, so a remembered task that is done no longer tracks its flag.
    const auto counts = [](const IndexedItem& item) {
        return !item.item.isDone() &&
               (item.item.kind == ItemKind::todo || item.item.kind == ItemKind::bug);
    };
    for (std::size_t at = 0; at < flags.size(); ++at) {
        // A `remembered` list shorter than `flags` reads as no key for the rest.
        const auto& key = at < remembered.size() ? remembered[at] : std::nullopt;
        if (!flags[at].task || !key) continue;
        for (const IndexedItem& item : located)
            // The file is compared first: building an item's key reads its anchor.
            if (counts(item) && item.root == key->file.root && item.item.path == key->file.path &&
                TaskList::key(item) == *key) {
                found[at] = item;
                break;
            }
    }

    // The flags still looking, each with its word as a pattern. The word is escaped, so a name
    // with pattern characters matches only itself; letters and word boundaries follow Unicode,
    // so accented names are whole words too.
    struct Looking {
        std::size_t at;
        QString folded;
        QRegularExpression word;
    };
    std::vector<Looking> looking;
    for (std::size_t at = 0; at < flags.size(); ++at) {
        const HealthFlag& flag = flags[at];
        // Flags settled by their remembered key drop out here, so that key wins over an earlier
        // item that merely mentions the word.
        if (found[at] || !flag.task || !flag.names) continue;
        QRegularExpression word(u"\\b"_s + QRegularExpression::escape(*flag.names) + u"\\b"_s,
                                QRegularExpression::CaseInsensitiveOption |
                                    QRegularExpression::UseUnicodePropertiesOption);
        if (word.isValid()) looking.push_back({at, flag.names->toCaseFolded(), std::move(word)});
    }
    for (auto item = located.begin(); item != located.end() && !looking.empty(); ++item) {
        if (!counts(*item)) continue;
        // The shown text is taken from the line's own, so a line without the word's letters is
        // passed over before it is read and matched.
        const QString folded = item->item.text.toCaseFolded();
        std::optional<QString> shown;
        // A flag leaves the list at its first match, so later items cannot replace it, and one
        // item may settle several flags.
        std::erase_if(looking, [&](const Looking& each) {
            if (!folded.contains(each.folded)) return false;
            if (!shown) shown = item->item.displayText();
            // "Update READMEs" holds the letters of "README" but fails here, as the "s" continues
            // the word; "Fix README.md" matches, as the dot ends it.
            if (!shown->contains(each.word)) return false;
            found[each.at] = *item;
            return true;
        });
    }
    return found;
}

}  // namespace quorlen
