#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectDetector.h"
#include "Sites/Astro.h"
#include "Sites/HugoSite.h"
#include "Sites/SiteRead.h"
#include "Store/FileRecord.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The Astro projects of one watched folder with their content collections, and one collection
// as the shared site record with its posts.
namespace AstroIndex {

struct Collection {
    QString folder;  // relative to the watched folder
    qint64 posts = 0;
    qint64 dated = 0;
    bool operator==(const Collection&) const = default;
};

struct Root {
    RootPath ref;
    Astro::Config config;
    QString configFile;
    std::vector<Collection> collections;
    bool operator==(const Root&) const = default;
};

// How many of a collection's newest post files are read to learn its front-matter keys.
inline constexpr qsizetype sampleSize = 30;

// Every folder holding a configuration file, in path order, with its collections that hold
// at least one post file.
std::vector<Root> roots(const ProjectDetector::MarkerMap& markers, const QString& root,
                        const std::vector<FileRecord>& files, const ReadBytes& read);
// One collection as a site; reads the front matter of at most `sampleSize` files.
HugoSite site(const RootPath& collection, const Root& root, const QString& name,
              const std::optional<RootPath>& nestedIn, bool chosen,
              const std::vector<FileRecord>& files, const ReadBytes& read,
              const Calendar& calendar = Calendar::current());

}  // namespace AstroIndex
}  // namespace quorlen
