#pragma once

#include "Mutations/Refusal.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <expected>
#include <optional>

namespace quorlen {

struct NoteFacts;
struct PostFacts;

// The rules of sites built with Eleventy: the configuration files that mark a site, its
// folders, its address, which data files tag a folder's pages as posts, page paths, drafts,
// publishing, and the preview command with its address. Pure functions over texts and paths;
// the configuration is a script and is only searched, never run.
namespace Eleventy {

// The site's folders, relative to the site folder.
struct Dirs {
    QString input;                             // empty: the site folder itself
    QString output = QStringLiteral("_site");  // what the site is built into
    QString data = QStringLiteral("_data");    // the global data folder

    Dirs() = default;
    // The folders a configuration script sets as quoted literals; defaults for the rest.
    explicit Dirs(QStringView config);

    // A folder setting as written, without blanks, leading "./" and "/" at its ends; "." is
    // the site folder itself, the empty text.
    static QString clean(QStringView setting);

    bool operator==(const Dirs&) const = default;
};

const QStringList& configs();

// The `url` of the site's metadata data file, ending with "/".
std::optional<QUrl> address(QByteArrayView metadata);
// Whether a data file tags the pages of its folder as posts.
bool tagsPosts(QStringView dataFile);
// The names of a folder's own data files, looked for inside that folder.
QStringList dataFiles(QStringView folder);
// The page path of a post: its usable permalink, else its place in the input folder.
QString pagePath(QStringView inside, const std::optional<QString>& permalink);
// A draft by `draft` true, `published` false, a #draft tag or `permalink: false`.
bool isDraft(const std::optional<PostFacts>& post, const std::optional<NoteFacts>& note);
// Publishing also lifts a `permalink: false`, which keeps a page from being built.
std::expected<QString, Refusal> publish(QStringView text, QStringView day);
// The text without its front matter's `permalink: false` line; none when it has none.
std::optional<QString> removingFalsePermalink(QStringView text);

// Runs only the Eleventy installed in the site, never a downloaded one.
inline constexpr QStringView previewCommand = u"npx --no-install @11ty/eleventy --serve";
std::optional<QUrl> address(QStringView output);

}  // namespace Eleventy
}  // namespace quorlen
