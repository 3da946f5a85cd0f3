#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// Where an image saved into a static-site post goes on disk and how the post links to it.
// Paths are "/"-separated and relative to the watched folder that holds the post; a site's
// folder is empty when the site is the watched folder itself. Pure functions, any thread.
//
// An image rule is a folder pattern: empty places the image beside the post; a rule that
// begins with "/" lies under the site's static folder and is linked as written; any other
// rule is relative to the post's folder. "<slug>" stands for the post's slug.
namespace PostImages {

inline const QString slugToken = QStringLiteral("<slug>");
inline const QString hugoDefault = QStringLiteral("/images/<slug>");
inline const QString markdownDefault = QStringLiteral("images/<slug>");
inline const QString jekyllDefault = QStringLiteral("/assets/images/<slug>");
inline const QString hexoDefault = hugoDefault;

enum class System { hugo, markdown, jekyll, hexo, eleventy, astro };

// One post read for learning.
struct PostText {
    QString path;
    QString body;
};

struct Placement {
    QString file;
    QString link;
    bool operator==(const Placement&) const = default;
};

// The facts of a site that decide a placement.
struct Site {
    System system = System::hugo;
    QString folder;     // the site's folder in its watched folder
    QString staticDir;  // the site's own static folder (read for Hexo)
    bool postAssets = false;
};

// What saving one image into one post writes: the image file, the link the post gets, the
// path the post moves to when it becomes a folder post, and the rule that was followed.
struct Plan {
    QString image;
    QString link;
    std::optional<QString> folderPost;
    QString rule;
    bool operator==(const Plan&) const = default;
};

// The rule a site follows when nothing is set or learned.
QString defaultRule(System system, bool postAssets);

QString slug(QStringView post);
bool isBundle(QStringView post);
QString folderPost(QStringView post);
bool usesBundles(const QStringList& posts);
QStringList references(QStringView text);
std::optional<QString> rule(QStringView reference, QStringView post);
std::optional<QString> learn(const QList<PostText>& posts);
QString normalised(QStringView typed);
QString siteRule(const std::optional<QString>& setting, const std::optional<QString>& learned,
                 const QString& fallback);
Placement placement(QStringView name, QStringView post, QStringView rule, QStringView site,
                    QStringView staticDir);
Placement assetFolderPlacement(QStringView name, QStringView post);
std::optional<QString> fileName(QStringView typed, QStringView ext);
QString suggestedName(const QString& slug, QStringView ext, const QSet<QString>& taken);
QString markdown(QStringView alt, QStringView link);

// True when every part of the path names a real entry below the watched folder: no empty,
// "." or ".." part, so the path cannot climb out of it.
bool staysInside(QStringView path);

// The plan of saving an image named `name` (as typed; `ext` without its dot) into the post
// at `post`, under the rule in force and the site's bundle habit. None when the name cleans
// to nothing or when the image or the moved post would land outside the watched folder.
std::optional<Plan> plan(const Site& site, QStringView post, QStringView name, QStringView ext,
                         QStringView rule, bool bundles, bool wantsFolderPost);

}  // namespace PostImages

}  // namespace quorlen
