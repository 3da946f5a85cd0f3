#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Projects/ProjectDetector.h"
#include "Sites/Eleventy.h"
#include "Sites/HugoSite.h"
#include "Sites/SiteRead.h"
#include "Store/FileRecord.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// The Eleventy projects of one watched folder, the folders in each that hold its blog posts,
// and each such folder as the shared site record with its posts.
namespace EleventyIndex {

struct Root {
    RootPath ref;
    Eleventy::Dirs dirs;
    QString configFile;
    std::optional<QUrl> address;

    // The input folder relative to the watched folder.
    QString input() const;
    // The output folder relative to the watched folder.
    QString output() const;

    bool operator==(const Root&) const = default;
};

// Every folder holding a configuration file, in path order (projects inside projects too).
std::vector<Root> roots(const ProjectDetector::MarkerMap& markers, const QString& root,
                        const ReadBytes& read);
// The records of the project's input folder, outside its output folder, in the given order.
std::vector<FileRecord> inputFiles(const Root& root, const std::vector<FileRecord>& files);
// The project's blog folders, relative to the watched folder.
QStringList blogs(const Root& root, const std::vector<FileRecord>& files, const ReadBytes& read);
HugoSite site(const RootPath& blog, const Root& root, const QString& name,
              const std::optional<RootPath>& nestedIn, bool chosen,
              const std::vector<FileRecord>& files, const Calendar& calendar = Calendar::current());

}  // namespace EleventyIndex
}  // namespace quorlen
