#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectDetector.h"
#include "Sites/HugoSite.h"
#include "Sites/SiteConfigCache.h"
#include "Sites/SiteSystem.h"
#include "Sites/StaticBlog.h"
#include "Store/FileRecord.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// Which folders of one watched folder are Jekyll or Hexo sites, and each such site as the
// shared site record with its posts. Works on the stored records and a few small files.
namespace StaticSiteIndex {

// The text of a file given by its path inside the watched folder; none when unreadable.
using ReadText = std::function<std::optional<QString>(const QString& path)>;

struct Found {
    QString path;
    SiteSystem system = SiteSystem::jekyll;
    bool operator==(const Found&) const = default;
};

// The outermost Jekyll and Hexo sites, in path order.
std::vector<Found> find(const ProjectDetector::MarkerMap& markers, const ReadText& read);

// The site's configuration and the name of the file it came from. Files are read inside the
// site folder (an absolute path) only.
std::pair<StaticBlog::Config, std::optional<QString>> config(const QString& site, SiteSystem system,
                                                             SiteConfigCache* cache = nullptr);

HugoSite site(const RootPath& ref, const QString& name, const std::optional<RootPath>& nestedIn,
              SiteSystem system, const StaticBlog::Config& config,
              const std::optional<QString>& configFile, const QString& noteField,
              const std::vector<FileRecord>& files, const Calendar& calendar = Calendar::current());

// "yyyy-MM-dd" of a moment in the calendar.
QString day(const QDateTime& moment, const Calendar& calendar = Calendar::current());

}  // namespace StaticSiteIndex
}  // namespace quorlen
