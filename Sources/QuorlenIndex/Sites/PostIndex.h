#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Sites/FileIndex.h"
#include "Sites/HugoConfig.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"
#include "Sites/SiteConfigCache.h"
#include "Store/FileRecord.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// Turns a Hugo site folder into its site record with its posts, from the stored file records
// and the site's configuration files.
namespace PostIndex {

// Dated posts newest first, then undated ones; ties by title in the Finder-like order.
bool newestFirst(const Post& a, const Post& b);

// The merged configuration of the site folder (an absolute path) and the name of the first
// candidate file that was read. A key set by an earlier candidate keeps its value. Files are
// read through `cache`, never outside the site folder and never through a link to a folder.
std::pair<HugoConfig, std::optional<QString>> config(const QString& site, SiteConfigCache& cache);
std::pair<HugoConfig, std::optional<QString>> config(const QString& site);

using AbsolutePath = std::function<QString(const QString& relativePath)>;

// The site with its posts. Only records of the site's watched folder inside its content
// folder are used. A `contentDir` that leads outside the site folder is ignored (the default
// "content" is used) and noted in the site's problems.
HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              const HugoConfig& config, const std::optional<QString>& configFile,
              const QString& noteField, const FileIndex& files, const AbsolutePath& absolute,
              const Calendar& calendar = Calendar::current());
HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              const HugoConfig& config, const std::optional<QString>& configFile,
              const QString& noteField, const std::vector<FileRecord>& files,
              const AbsolutePath& absolute, const Calendar& calendar = Calendar::current());

// A folder path written in a site's configuration, relative to the site folder: "/" trimmed
// at both ends, "." pieces dropped and ".." pieces resolved. None when it leads outside the
// site folder; empty for the site folder itself.
std::optional<QString> insideSite(QStringView configured);

}  // namespace PostIndex
}  // namespace quorlen
