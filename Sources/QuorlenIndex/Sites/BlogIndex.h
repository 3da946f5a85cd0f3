#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Sites/BlogSuggestion.h"
#include "Sites/FileIndex.h"
#include "Sites/HugoSite.h"
#include "Store/FileRecord.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The rules of plain Markdown blogs: which folder a Markdown file counts toward (year folders
// fold into their parent), which folders look like blogs, and the site of a chosen blog.
// Works on stored file records only; nothing here reads files.
namespace BlogIndex {

// Folder names whose contents never make a blog.
const QSet<QString>& leftOut();

// The folder a Markdown file counts toward (empty for the watched folder itself), or none.
std::optional<QString> folder(QStringView path);
// Whether some component of the folder path is a left-out name.
bool isLeftOut(QStringView path);

// Folders of the watched folder `root` that look like blogs (at least three Markdown files,
// more than half of them dated), outside every given site, sorted by folder.
std::vector<BlogSuggestion> candidates(const FileIndex& files, const QString& root,
                                       const std::vector<RootPath>& sites);
std::vector<BlogSuggestion> candidates(const std::vector<FileRecord>& files, const QString& root,
                                       const std::vector<RootPath>& sites);

// The site of a folder the user chose as a blog.
HugoSite site(const RootPath& blog, const QString& name, const std::optional<RootPath>& nestedIn,
              const FileIndex& files, const Calendar& calendar = Calendar::current());
HugoSite site(const RootPath& blog, const QString& name, const std::optional<RootPath>& nestedIn,
              const std::vector<FileRecord>& files, const Calendar& calendar = Calendar::current());

// A readable title from a file name: no extension, no leading day, "-" and "_" as spaces,
// the first character upper-cased.
QString title(QStringView path);

// The blog folder a file would belong to, in its own watched folder.
std::optional<RootPath> blogFolder(const RootPath& file);

}  // namespace BlogIndex
}  // namespace quorlen
