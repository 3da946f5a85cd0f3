#pragma once

#include "Model/Calendar.h"
#include "Model/SearchQuery.h"
#include "Paths/RootPath.h"
#include "Projects/WrittenDoc.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The Posts tab's rules that need nothing but values: the order and visibility of sites, the
// scope names, the posts a search keeps, where a moved post goes, when a draft rolls off Today,
// which squashed drafts are kept, and the default preview commands.
namespace PostsRules {

// The user's show and hide choices, by site folder key.
struct ShownChoices {
    bool postsForSites = true;
    QSet<QString> shown;
    QSet<QString> hidden;
};

using KeyOf = std::function<QString(const HugoSite& site)>;
// Sites as the lists pass them around: into a snapshot that the caller holds.
using Sites = std::vector<const HugoSite*>;

// The sites by name, part by part at "/" in the platform's numeric order; stable.
Sites ordered(const std::vector<HugoSite>& sites);
// Blogs and top-level sites are shown until hidden; nested sites are hidden until shown.
bool isShown(const HugoSite& site, const QString& key, const ShownChoices& choices);
// What `hide` stores: the key goes into the hidden set for blogs and top-level sites only.
bool hidesByKey(const HugoSite& site);

Sites shownSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices);
Sites hiddenSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices);
Sites scopeSites(const Sites& sites, const KeyOf& keyOf, const ShownChoices& choices);
// The names the scope picker shows for the sites, in order: a name another site already
// carries gets " 2", " 3" … so that each site can be picked.
QStringList uniqueNames(const Sites& sites);

// The posts whose title, section or note hold every term of the query, in order; every post
// when the query has no terms.
std::vector<Post> matching(const std::vector<Post>& posts, QStringView query);
// The same with the prepared search texts of a site's posts, in the order of its posts, which
// the caller may keep between searches.
using HaystacksOf = std::function<const std::vector<SearchQuery::Haystack>&(const HugoSite& site)>;
std::vector<Post> matching(const HugoSite& site, const SearchQuery& query,
                           const HaystacksOf& haystacksOf);
SearchQuery::Haystack haystack(const Post& post);
std::vector<WrittenDoc> matching(const std::vector<WrittenDoc>& docs, QStringView query);
// The "All sites" list: with a query, each site's matching posts; without one, each site's
// drafts and its three newest published posts.
std::vector<Post> allSitesPosts(const Sites& shown, QStringView query,
                                const HaystacksOf& haystacksOf = {});

// Where a Jekyll or Hexo post goes when it is published or unpublished: none when the site
// does not move posts (or this draft is published in place); a refusal naming the path when
// the destination would leave the site.
std::expected<std::optional<RootPath>, QString> moved(const Post& post, const HugoSite& site,
                                                      QStringView day);
// Whether a Jekyll or Hexo post lies in the site's drafts.
bool inDrafts(const Post& post, const HugoSite& site);

// The moment a draft changed at `modified` leaves Today: the start of the second day after.
QDateTime rollOff(const QDateTime& modified, const Calendar& calendar);
// The squashed drafts with one more, keeping the 20 changed last.
QHash<QString, double> squashing(QHash<QString, double> squashed, const QString& key,
                                 double changed);
inline constexpr qsizetype squashedLimit = 20;

// A word as a shell must read it: bare when made only of "A-Za-z0-9._,/-", else single-quoted
// with each quote written '\''.
QString quoted(QStringView word);
// The command that previews a site of its system, `shared` being the older command shared by
// every Hugo site.
QString defaultPreviewCommand(const HugoSite& site, bool hasGemfile,
                              const std::optional<QString>& shared);
// The command that runs Hugo with a preview configuration added to the site's own.
QString previewConfigCommand(QStringView config, QStringView preview);

}  // namespace PostsRules
}  // namespace quorlen
