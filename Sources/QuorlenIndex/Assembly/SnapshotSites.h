#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectInfo.h"
#include "Scan/RootContext.h"
#include "Sites/BlogSuggestion.h"
#include "Sites/HugoConfig.h"
#include "Sites/HugoSite.h"
#include "Sites/SiteConfigCache.h"
#include "Sites/SiteSystem.h"
#include "Sites/StaticBlog.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/IndexSettings.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// The static sites and blogs of a snapshot: which folders are offered to which site reader, in
// which order, under which name and enclosing project, and which folders are only suggested as
// blogs. Pure over its input apart from reading the open folders' site files.
struct SnapshotSites {
    struct Input {
        const std::vector<GrantRecord>& grants;    // grant order
        const std::vector<FileRecord>& files;      // kept file rows (covered folders left out)
        const std::vector<FolderRecord>& folders;  // kept folder rows, folder order
        const std::vector<ProjectInfo>& projects;  // finished projects (parents and ownership set)
        // Per root id: the folders nested in a project, fixtures included (folder -> project).
        const std::map<QString, std::map<QString, QString>>& nested;
        const std::vector<DismissedSuggestionRecord>& dismissed;
        // The open folder's context, or null when the folder is not open.
        std::function<const RootContext*(const QString& rootID)> context;
        const IndexSettings& settings;
        std::vector<RootPath> chosenBlogs;  // the stored chosen blogs; empty when the read failed
        const Calendar& calendar;
        // Keeps site configuration texts between builds; null reads them every time.
        SiteConfigCache* configCache = nullptr;
    };
    struct Output {
        std::vector<HugoSite> sites;  // Hugo, Jekyll and Hexo, Eleventy, Astro, chosen blogs
        QSet<RootPath> configBlogs;   // named by the open folders' settings files
        std::vector<BlogSuggestion> blogSuggestions;
        std::vector<BlogSuggestion> hiddenBlogSuggestions;  // dismissed by the user

        bool operator==(const Output&) const = default;
    };

    // What a build read besides its input: each site folder's configuration, each file read
    // from an open folder, and the folders whose file rows the sites and site systems were
    // made from. The same input with the same reads builds the same output.
    struct Reads {
        struct Config {
            QString folder;                    // absolute
            std::optional<SiteSystem> system;  // none for Hugo
            std::optional<HugoConfig> hugo;
            std::optional<StaticBlog::Config> config;
            std::optional<QString> configFile;

            bool operator==(const Config&) const = default;
        };
        struct File {
            QString folder;  // the open folder's absolute path
            QString path;
            std::optional<QByteArray> bytes;

            bool operator==(const File&) const = default;
        };
        std::vector<Config> configs;
        std::vector<File> files;
        std::vector<RootPath> folders;

        bool operator==(const Reads&) const = default;
    };

    // Builds the sites; notes what was read in `reads` when given.
    static Output build(const Input& input, Reads* reads = nullptr);
    // Whether the configurations and files of `reads` read the same again (configurations
    // through `cache` when given).
    static bool sameOnDisk(const Reads& reads, SiteConfigCache* cache);
    // Whether a file whose row changed from `before` to `after` (none: no row) leaves a build
    // that read `reads` as it was: it lies outside every folder the sites were made from and
    // counts the same toward blog suggestions.
    static bool leavesAlone(const Reads& reads, const RootPath& file,
                            const std::optional<FileRecord>& before, const FileRecord* after);

    // A `blogs` entry of a settings file as a folder path: every "/" at either end trimmed off.
    static QString blogFolder(QStringView entry);
};

}  // namespace quorlen
