#pragma once

#include "Paths/RootPath.h"
#include "Sites/HugoSite.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// Where a new post of a site not built with Hugo goes, and the text it starts with, by the
// site system's own rules. `day` is "yyyy-mm-dd", `now` "yyyy-mm-dd hh:mm:ss".
namespace BlogPostFile {

// A Jekyll, Hexo or Astro site with a drafts folder gets the draft there, named by the title's
// stem; any other goes beside the newest post (beside the folder of a bundle), named by the
// blog's naming rule. "untitled" stands for a title without letters or digits.
RootPath of(QStringView title, const HugoSite& site, QStringView day);
// The new file's text. `newest` is the newest post's text, `scaffold` Hexo's draft scaffold.
QString text(QStringView title, const HugoSite& site, const std::optional<QString>& newest,
             const std::optional<QString>& scaffold, QStringView day, QStringView now);
// An index file in a folder of its own: "index.md" or "index.markdown", any case.
bool isBundle(QStringView path);

}  // namespace BlogPostFile
}  // namespace quorlen
