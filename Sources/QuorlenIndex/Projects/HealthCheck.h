#pragma once

#include "Model/Calendar.h"
#include "Projects/ProjectHealth.h"
#include "Projects/ProjectInfo.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/IndexSettings.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The health checks and activity counts of one project. Every moment comes from the caller
// (`now` is read from the engine's clock); nothing here reads the wall clock.
namespace HealthCheck {

// What a project's health reads of its files, so that a change of a few files updates it
// instead of every file being read again.
struct FileSummary {
    // A file with a reviewed day, for the drift check.
    struct Reviewed {
        QString path;
        QString day;
        std::optional<qint64> moment;  // its modification (ms); none when it is evicted
        bool operator==(const Reviewed&) const = default;
    };
    // The modifications (ms) of the files that are not evicted, earliest first.
    std::vector<qint64> moments;
    // The files with a reviewed day, by path.
    std::vector<Reviewed> reviewed;

    static FileSummary of(const std::vector<const FileRecord*>& files);
    // Counts a file in, or takes out one counted before (false when it was not counted).
    void add(const FileRecord& file);
    bool remove(const FileRecord& file);
};

// The project's health. `files` are the project's own files (not those of projects nested in
// it); `hidden` holds the check texts the user hid ("recency", "docDrift", "missingSetup" or
// "missingSetup:" + a file name) and all three names for a project that is not the user's.
ProjectHealth evaluate(const ProjectInfo& project, const std::optional<FolderRecord>& folder,
                       const std::vector<const FileRecord*>& files,
                       const std::optional<QString>& driftDoc, const QSet<QString>& hidden,
                       const IndexSettings& settings, const QDateTime& now,
                       const Calendar& calendar = Calendar::current());

// The same, from what the project's own files hold; `days` are those of `now`, when worked out
// before for many projects.
ProjectHealth evaluate(const ProjectInfo& project, const std::optional<FolderRecord>& folder,
                       const FileSummary& files, const std::optional<QString>& driftDoc,
                       const QSet<QString>& hidden, const IndexSettings& settings,
                       const QDateTime& now, const Calendar& calendar = Calendar::current(),
                       const ActivitySpan::Days* days = nullptr);

// How many dates fell into each of the last `count` weeks, oldest first; later dates than
// `now` are not counted.
std::vector<int> weeks(const std::vector<QDateTime>& dates, const QDateTime& now, int count);

// A "year-month-day" text as the start of that day; out-of-range days and months roll over.
std::optional<QDateTime> date(QStringView text, const Calendar& calendar = Calendar::current());

// Each file's project: the deepest project of its watched folder that holds it. Files in no
// project are left out. The result is parallel to `projects`.
std::vector<std::vector<const FileRecord*>> filesByProject(const std::vector<ProjectInfo>& projects,
                                                           const std::vector<FileRecord>& files);

}  // namespace HealthCheck
}  // namespace quorlen
