#pragma once

#include "Sites/HugoReport.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Hints for a failed Hugo run, read from the site folder on disk: theme folders that exist but
// are empty (an unfetched submodule), and the content pages whose front matter still sets a
// key Hugo removed. Every folder named by the configuration must resolve inside the site
// folder; one that leads outside (by "..", an absolute value or a symbolic link) is passed
// over, and listings never enter a symbolic link.
namespace HugoThemes {

// `site` is the site folder's absolute path.
std::optional<HugoReport::Hint> hint(const QString& site);
// The pages (path relative to the site, line from 1) in ascending path order.
std::vector<HugoReport::Page> pages(const QString& key, const QString& site);

// The standardized absolute paths of the submodules of the git work tree holding `folder`.
QSet<QString> submodulePaths(const QString& folder);
// The folder can be listed and holds nothing but ".DS_Store" entries.
bool isEmptyFolder(const QString& path);
// `path` relative to `base` when it lies inside it, else unchanged.
QString relative(const QString& path, const QString& base);
// The real path of `relativePath` inside the real site folder `siteRoot`; none when the path
// is absolute, leaves the site folder, or does not exist.
std::optional<QString> inside(const QString& siteRoot, const QString& relativePath);

}  // namespace HugoThemes
}  // namespace quorlen
