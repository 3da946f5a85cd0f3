#pragma once

#include "Mutations/Refusal.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <expected>
#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// The rules of sites built with Astro: the configuration files that mark a site, its settings,
// the folders of its content collections, which files are posts, their days and date keys, page
// paths, publishing, new posts, and the preview command with its address. Pure functions over
// texts and paths; configuration scripts are only searched, never run.
namespace Astro {

struct Config {
    std::optional<QString> site;              // the address as configured
    QString base;                             // without "/" or spaces at its ends; empty for none
    QString outDir = QStringLiteral("dist");  // relative to the site folder

    Config() = default;
    // The settings a configuration script writes as quoted literals; defaults for the rest.
    explicit Config(QStringView text);

    // `site` with `base` appended, ending with "/"; none unless `site` is a web address.
    std::optional<QUrl> address() const;

    bool operator==(const Config&) const = default;
};

const QStringList& configs();
// Relative to the site folder, in the order they are looked for.
const QStringList& collectionConfigs();

// The base folders of the collections a content configuration defines, in order.
QStringList globBases(QStringView contentConfig);
bool isPost(QStringView path);
// The day of a post from its front-matter fields (`pubDate`, then `publishDate`) or `date`.
std::optional<QString> day(const std::optional<std::map<QString, QString>>& fields,
                           const std::optional<QString>& date);
// A date as written, "2024-03-05..." or in English words ("Mar 5 2024", "March 5, 2024").
std::optional<QString> dayOf(QStringView written);
// The date key the posts of a collection use, given each post's set of front-matter keys.
QString dateKey(const std::vector<QSet<QString>>& keySets);
QString pagePath(QStringView collection, QStringView inside, const std::optional<QString>& slug);
std::expected<QString, Refusal> publish(QStringView text, QStringView day, QStringView dateKey);
// A new post whose front matter follows the collection's newest post, with empty values.
QString newPost(QStringView title, const std::optional<QString>& newest, QStringView day,
                QStringView dateKey, bool usesDraft);

// Runs only the Astro installed in the site, never a downloaded one.
inline constexpr QStringView previewCommand = u"npx --no-install astro dev";
std::optional<QUrl> address(QStringView output);

}  // namespace Astro
}  // namespace quorlen
