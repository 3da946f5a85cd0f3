#pragma once

#include "Model/HealthSignal.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectHealth.h"
#include "Projects/ProjectNews.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

#include <optional>
#include <vector>

class QSettings;

namespace quorlen {

class Clock;
class IndexSnapshot;
class Library;

// The memory of the user's last look at each project and of the health flags seen then, keyed
// by the project's absolute folder path. Each of the three settings keys holds one JSON value
// (the paths hold "/", which the settings store would read as groups); the values are read once
// and then kept here, each change written through whole. A value of another shape reads as
// empty and is replaced whole by the next write.
class ProjectLooks {
public:
    ProjectLooks(QSettings& settings, const Clock& clock);

    // The folder path a project's looks are kept under; none while its watched folder is not
    // known, since every such project would share the one empty path.
    static std::optional<QString> folderKey(const Library& library, const RootPath& project);

    // The folder keys of many projects, each watched folder's path worked out once.
    class Keys {
    public:
        using UrlOf = std::function<std::optional<QUrl>(const QString& root)>;
        explicit Keys(UrlOf url) : m_url(std::move(url)) {}
        explicit Keys(const Library& library);
        std::optional<QString> of(const RootPath& project);

    private:
        UrlOf m_url;
        QHash<QString, std::optional<QString>> m_bases;
    };

    // The last look at the folder: its own, else the moment the memory began (which the first
    // such question stores as now).
    QDateTime lastLooked(const QString& folder);
    // Whether the project was active after its last look; never without a last activity.
    bool hasNews(const QString& folder, const ProjectHealth* health);
    // Records a look at `at` that saw `flags`.
    void look(const QString& folder, const std::vector<HealthSignal>& flags, const QDateTime& at);
    // The flags, in order, with a key the last look did not see. The first comparison of a
    // folder stores the keys of all of them and answers none.
    std::vector<HealthSignal> newFlags(const QString& folder,
                                       const std::vector<HealthSignal>& flags);
    // What happened in the project since the last look; none without news.
    std::optional<ProjectNews> news(const IndexSnapshot& snapshot, const RootPath& project,
                                    const QString& folder);

    // Reads the stored values again at the next question (after they were removed, say).
    void reload();

    static constexpr const char* lookedKey = "projects.looked";
    static constexpr const char* lookedSinceKey = "projects.lookedSince";
    static constexpr const char* reviewedFlagsKey = "projects.reviewedFlags";

private:
    static QStringList flagKeys(const HealthSignal& signal);
    void load();
    void writeLooked();
    void writeReviewed();

    QSettings& m_settings;
    const Clock& m_clock;
    bool m_loaded = false;
    QHash<QString, double> m_looked;
    std::optional<double> m_since;
    QHash<QString, QStringList> m_reviewed;
};

}  // namespace quorlen
