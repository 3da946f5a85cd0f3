#pragma once

#include "Model/Preferences.h"
#include "Paths/RootPath.h"
#include "Sites/HugoNewPost.h"
#include "Sites/HugoSite.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace quorlen {

// Where a new post of a Hugo site goes. Three paths name it, all with "/": the content path
// (inside the content folder), the site path (the content folder and the content path) and
// the file (inside the watched folder). Also the site's sections and its new-post layout.
namespace NewPostPath {

// The site's content folder as it is joined to paths: one leading "./" or "/" and one
// trailing "/" cut, so "/content/" and "./content" are "content"; "." is the site folder
// itself, "".
QString contentFolder(QStringView contentDir);
// The slug of the title, "untitled" when it has none, as a section's bundle or single file.
QString contentPath(QStringView title, QStringView section, bool bundle);
QString sitePath(const HugoSite& site, QStringView contentPath);
RootPath file(const HugoSite& site, QStringView sitePath);
// The sections of the site's posts in the order first met; "posts" of single files when the
// site has none. Posts outside the content folder have no section.
std::vector<HugoNewPost::Section> sections(const HugoSite& site);
// The layout stored for the site: "folders" or "singleFiles"; anything else matches sections.
HugoNewPost::Layout layout(const HugoSite& site, const Preferences::RootPathStrings& layouts);
// Whether a new post of the section is a folder under the layout.
bool bundles(HugoNewPost::Layout layout, const HugoNewPost::Section& section);

}  // namespace NewPostPath
}  // namespace quorlen
