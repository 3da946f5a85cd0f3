/*
 * Reduces a project's files, commits and folder record to its health: the latest activity, a list
 * of signals, weekly counts and activity bars. Files reach the checks as a FileSummary, built
 * whole by `of` or kept current row by row with `add` and `remove`. The summary keeps its moments
 * sorted by time and its reviewed entries by path, and both the binary searches and `evaluate`,
 * which reads the newest moment off the end, depend on that order. `filesByProject` comes before
 * all this, giving files to the nearest project around them.
 */
#include "Projects/HealthCheck.h"

#include "Paths/PathOrder.h"
#include "Projects/MomentCounts.h"

#include <QTimeZone>
#include <algorithm>

namespace quorlen::HealthCheck {

namespace {

constexpr qint64 kDayMs = 86'400'000;
// 30 days are 2,592,000,000 ms, more than a signed 32-bit int holds, so the arithmetic has to stay
// in qint64.
constexpr qint64 kDriftMs = 30 * kDayMs;
constexpr qint64 kWeekMs = 604'800'000;

// Only the last component is searched, so a dot in a folder name does not count: "v1.md/readme"
// has no extension. A file named just ".md" passes.
bool isMarkdown(QStringView path)
{
    const QStringView name = PathOrder::lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) return false;
    const QStringView extension = name.sliced(dot + 1);
    return extension.compare(u"md", Qt::CaseInsensitive) == 0 ||
           extension.compare(u"markdown", Qt::CaseInsensitive) == 0;
}

}  // namespace

// Takes the start of the day in the calendar's zone. Pieces that are no numbers are dropped, and
// exactly three numbers must remain.
std::optional<QDateTime> date(QStringView text, const Calendar& calendar)
{
    std::vector<int> numbers;
    for (QStringView piece : text.split(u'-', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int number = piece.toInt(&ok, 10);
        if (ok) numbers.push_back(number);
    }
    if (numbers.size() != 3) return std::nullopt;
    // Month and day are added as offsets from 1 January, so values out of range roll over instead
    // of failing: "2024-02-31" becomes 2 March 2024. Only a year QDate does not accept, such as 0,
    // gives no date.
    const QDate day = QDate(numbers[0], 1, 1).addMonths(numbers[1] - 1).addDays(numbers[2] - 1);
    if (!day.isValid()) return std::nullopt;
    return calendar.startOfDay(day);
}

namespace {

// Week k (oldest first in the result) holds the moments up to now that are k whole weeks old.
std::vector<int> weekCounts(const MomentCounts& moments, qint64 nowMs, int count)
{
    std::vector<int> result(size_t(std::max(count, 0)), 0);
    for (int age = 0; age < count; ++age)
        result[size_t(count - 1 - age)] = int(moments.aged(nowMs, kWeekMs, age));
    return result;
}

}  // namespace

std::vector<int> weeks(const std::vector<QDateTime>& dates, const QDateTime& now, int count)
{
    std::vector<int> result(size_t(std::max(count, 0)), 0);
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (const QDateTime& date : dates) {
        const qint64 diff = nowMs - date.toMSecsSinceEpoch();
        // Division truncates toward zero, so without this check a moment less than a week ahead of
        // now would count as age 0.
        if (diff < 0) continue;
        const qint64 age = diff / kWeekMs;
        // With a count of 8, a date 10 days old has age 1 and lands in slot 6, next to the newest
        // in slot 7. A count of zero or less leaves the result empty and lets no age through.
        if (age < count) ++result[size_t(count - 1 - age)];
    }
    return result;
}

namespace {

// Seconds to whole milliseconds, the fraction cut off. `remove` looks moments up by exact value,
// so it and whatever stored them must convert alike.
qint64 momentOf(const FileRecord& file)
{
    return qint64(file.mtime * 1000.0);
}

// Must order paths as the sort in `of` does, or the searches in `add` and `remove` miss their
// entries.
bool byPath(const FileSummary::Reviewed& entry, const QString& path)
{
    return entry.path < path;
}

}  // namespace

FileSummary FileSummary::of(const std::vector<const FileRecord*>& files)
{
    FileSummary summary;
    summary.moments.reserve(files.size());
    for (const FileRecord* file : files) {
        // An evicted file adds no moment and so never counts as activity, but its review day is
        // still kept, with no moment beside it.
        if (!file->evicted) summary.moments.push_back(momentOf(*file));
        if (file->reviewedDay)
            summary.reviewed.push_back(
                {file->path, *file->reviewedDay,
                 file->evicted ? std::nullopt : std::optional<qint64>(momentOf(*file))});
    }
    std::ranges::sort(summary.moments);
    std::ranges::stable_sort(summary.reviewed, {}, &Reviewed::path);
    return summary;
}

// Does not look for an earlier entry of the same file: adding a row twice counts it twice, so a
// changed row has to be removed in its old state first.
void FileSummary::add(const FileRecord& file)
{
    if (!file.evicted) {
        const qint64 moment = momentOf(file);
        moments.insert(std::upper_bound(moments.begin(), moments.end(), moment), moment);
    }
    if (!file.reviewedDay) return;
    const auto at = std::lower_bound(reviewed.begin(), reviewed.end(), file.path, byPath);
    reviewed.insert(at, {file.path, *file.reviewedDay,
                         file.evicted ? std::nullopt : std::optional<qint64>(momentOf(file))});
}

// Expects the row as it was added, since moment and path are looked up from it. False means the
// summary does not match the row; the moment may already be erased by then, so the summary should
// be rebuilt rather than used further.
bool FileSummary::remove(const FileRecord& file)
{
    if (!file.evicted) {
        const qint64 moment = momentOf(file);
        const auto at = std::lower_bound(moments.begin(), moments.end(), moment);
        if (at == moments.end() || *at != moment) return false;
        moments.erase(at);
    }
    if (!file.reviewedDay) return true;
    const auto at = std::lower_bound(reviewed.begin(), reviewed.end(), file.path, byPath);
    if (at == reviewed.end() || at->path != file.path) return false;
    reviewed.erase(at);
    return true;
}

ProjectHealth evaluate(const ProjectInfo& project, const std::optional<FolderRecord>& folder,
                       const std::vector<const FileRecord*>& files,
                       const std::optional<QString>& driftDoc, const QSet<QString>& hidden,
                       const IndexSettings& settings, const QDateTime& now,
                       const Calendar& calendar)
{
    return evaluate(project, folder, FileSummary::of(files), driftDoc, hidden, settings, now,
                    calendar);
}

ProjectHealth evaluate(const ProjectInfo& project, const std::optional<FolderRecord>& folder,
                       const FileSummary& files, const std::optional<QString>& driftDoc,
                       const QSet<QString>& hidden, const IndexSettings& settings,
                       const QDateTime& now, const Calendar& calendar,
                       const ActivitySpan::Days* days)
{
    // The newer of the last commit and the newest modification, leaving one file out: the
    // newest but one when the file left out is (one of) the newest.
    const std::vector<qint64>& moments = files.moments;
    const auto activity = [&](const FileSummary::Reviewed* excluding) -> std::optional<QDateTime> {
        std::optional<qint64> newest;
        if (!moments.empty()) {
            // A reviewed file without a moment is not among the moments, so nothing is left out
            // for it. Comparing values is enough for ties: of 100, 200, 200, leaving out one 200
            // still gives 200. If the file left out is the only one, just the last commit remains.
            if (!excluding || !excluding->moment || *excluding->moment != moments.back())
                newest = moments.back();
            else if (moments.size() > 1)
                newest = moments[moments.size() - 2];
        }
        std::optional<QDateTime> result = project.lastCommit;
        if (newest) {
            const QDateTime modified = QDateTime::fromMSecsSinceEpoch(*newest, QTimeZone::utc());
            if (!result || modified > *result) result = modified;
        }
        return result;
    };

    ProjectHealth health;
    health.project = project.ref;
    const std::optional<QDateTime> latest = activity(nullptr);
    health.lastActivity = latest;

    if (latest && !hidden.contains(QStringLiteral("recency"))) {
        const qint64 quiet = now.toMSecsSinceEpoch() - latest->toMSecsSinceEpoch();
        // The signal is added whether stale or not. Silence of exactly `staleDays` days is not yet
        // stale.
        const bool stale = quiet > qint64(settings.staleDays) * kDayMs;
        health.signalList.emplace_back(HealthSignal::Recency{*latest, stale});
    }

    if (!hidden.contains(QStringLiteral("docDrift"))) {
        // The closing slash keeps a project "app" from claiming "app2/notes.md". A project at the
        // watched folder itself has an empty prefix, which matches every path.
        const QString prefix =
            project.ref.path.isEmpty() ? QString() : project.ref.path + QLatin1Char('/');
        for (const FileSummary::Reviewed& file : files.reviewed) {
            // A named document is matched by its full path alone; otherwise the Markdown files
            // directly in the project folder are checked, not those in subfolders.
            if (driftDoc) {
                if (file.path != *driftDoc) continue;
            } else {
                if (!file.path.startsWith(prefix)) continue;
                if (QStringView(file.path).sliced(prefix.size()).contains(u'/')) continue;
                if (!isMarkdown(file.path)) continue;
            }
            const std::optional<QDateTime> reviewed = date(file.day, calendar);
            if (!reviewed) continue;
            // The document's own modification is left out, so editing it does not make it look
            // outdated against itself.
            const std::optional<QDateTime> other = activity(&file);
            if (!other) continue;
            // Drift is measured up to the other activity, not up to now, so a project that went
            // quiet after the review raises no signal however long ago that was.
            if (other->toMSecsSinceEpoch() - reviewed->toMSecsSinceEpoch() > kDriftMs)
                health.signalList.emplace_back(
                    HealthSignal::DocDrift{file.path, *reviewed, *other});
        }
    }

    const auto& found = project.project.signalSet;
    if (found.contains(Project::Signal::git) && !found.contains(Project::Signal::vault) &&
        !hidden.contains(QStringLiteral("missingSetup"))) {
        const std::optional<HealthSignal> missing =
            Health::missingSetup(folder ? folder->markers : QStringList());
        if (missing) {
            QStringList kept;
            // A single file can be hidden by its own key, "missingSetup:" and its name, while the
            // bare key above hides the whole check. With every name hidden there is no signal.
            for (const QString& name : std::get<HealthSignal::MissingSetup>(missing->value).files)
                if (!hidden.contains(QStringLiteral("missingSetup:") + name)) kept.append(name);
            if (!kept.isEmpty()) health.signalList.emplace_back(HealthSignal::MissingSetup{kept});
        }
    }

    // Only the moments count here: a large project's files are not each made into a date, nor
    // looked at one by one. The commits, far fewer, are.
    std::vector<qint64> commits;
    commits.reserve(project.commits.size());
    for (const QDateTime& commit : project.commits) commits.push_back(commit.toMSecsSinceEpoch());
    const MomentCounts counts{moments, commits};
    std::optional<QDateTime> started;
    // Without a start the span uses fortnight bars with no empty slots. For your own projects the
    // start moves back to the earliest file or commit, so that older activity is not cut off.
    if (project.isYours()) {
        started = project.started;
        const std::optional<qint64> earliest = counts.earliest();
        if (earliest && (!started || *earliest < started->toMSecsSinceEpoch()))
            started = QDateTime::fromMSecsSinceEpoch(*earliest, Qt::UTC);
    }
    health.weeks = weekCounts(counts, now.toMSecsSinceEpoch(), 8);
    // The given `days` carry their own now, which the bars use in place of `now`; both must be the
    // same moment for weeks and bars to agree.
    health.span = days ? ActivitySpan::ofCounts(counts, started, *days, calendar)
                       : ActivitySpan::ofCounts(counts, started, now, calendar);
    return health;
}

// The result runs parallel to `projects`, each list in file order. It points into `files`, which
// must outlive it unchanged. Files outside every project appear in no list.
std::vector<std::vector<const FileRecord*>> filesByProject(const std::vector<ProjectInfo>& projects,
                                                           const std::vector<FileRecord>& files)
{
    QHash<RootPath, size_t> byRef;
    byRef.reserve(qsizetype(projects.size()));
    // If two projects share a ref, the later index replaces the earlier, whose list stays empty.
    for (size_t i = 0; i < projects.size(); ++i) byRef.insert(projects[i].ref, i);

    std::vector<std::vector<const FileRecord*>> result(projects.size());
    // Files of one folder share their project, so the last folder's answer is reused.
    QString lastFolder;
    // An empty owner is remembered too, so siblings outside any project skip the walk. The order
    // of files affects only how often the walk runs, not the result.
    std::optional<size_t> lastOwner;
    QString lastRoot;
    bool haveLast = false;
    for (const FileRecord& file : files) {
        const QStringView folder = PathOrder::parent(file.path);
        if (!haveLast || folder != lastFolder || file.rootID != lastRoot) {
            haveLast = true;
            lastFolder = folder.toString();
            lastRoot = file.rootID;
            lastOwner.reset();
            QStringView probe = folder;
            while (true) {
                // For "a/b/c.md" this tries "a/b", then "a", then the empty path, so the innermost
                // project wins. The empty path is looked up before the loop ends, which finds a
                // project at the watched folder itself.
                const auto it = byRef.constFind(RootPath{file.rootID, probe.toString()});
                if (it != byRef.constEnd()) {
                    lastOwner = *it;
                    break;
                }
                if (probe.isEmpty()) break;
                probe = PathOrder::parent(probe);
            }
        }
        if (lastOwner) result[*lastOwner].push_back(&file);
    }
    return result;
}

}  // namespace quorlen::HealthCheck
