#pragma once

#include "Model/Calendar.h"
#include "Projects/ProjectInfo.h"
#include "Scan/RootContext.h"
#include "Sites/BlogSuggestion.h"
#include "Sites/HugoSite.h"
#include "Sites/SiteConfigCache.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/FileRecord.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/IndexSettings.h"
#include "Store/RootPath.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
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

    static Output build(const Input& input);

    // A `blogs` entry of a settings file as a folder path: every "/" at either end trimmed off.
    static QString blogFolder(QStringView entry);
};

}  // namespace quorlen
