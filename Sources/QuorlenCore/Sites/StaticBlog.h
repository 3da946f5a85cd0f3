#pragma once

#include "Text/RawValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <map>
#include <optional>
#include <span>
#include <tuple>

namespace quorlen {

struct FrontMatter;
struct PostFacts;

// The rules of the generators whose posts are dated by file name, Jekyll and Hexo: their
// configuration, where a Markdown file sits in a site, slugs, days and page paths, the names
// and texts of files moved between the drafts and posts folders, new drafts, and the preview
// command with its address and port. Pure functions over texts and paths; nothing fails.
namespace StaticBlog {

enum class Kind { jekyll, hexo };

// The top-level keys of a flat configuration file; nesting, lists and tables are ignored.
struct Config {
    std::map<QString, QString> values;

    Config() = default;
    explicit Config(QStringView text);

    // The key's value; an empty value, "~" and "null" count as absent.
    std::optional<QString> operator[](const QString& key) const;
    bool flag(const QString& key) const;
    // The value trimmed of "/" and spaces, or the default when nothing is left.
    QString folder(const QString& key, const QString& fallback) const;
    // `url` with `baseurl` (else `root`) appended, ending with "/".
    std::optional<QUrl> address() const;

    bool operator==(const Config&) const = default;
};

// Where a Markdown file sits in a site: among the posts (with the categories that the folders
// above the posts folder give) or among the drafts.
struct Place {
    enum class Kind { post, draft };
    Kind kind = Kind::post;
    QStringList categories;  // posts only

    static Place post(QStringList categories) { return {Kind::post, std::move(categories)}; }
    static Place draft() { return {Kind::draft, {}}; }
    bool operator==(const Place&) const = default;
};

struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const Day&) const = default;
};

const QStringList& jekyllConfigs();
const QStringList& hexoConfigs();

bool isMarkdown(QStringView path);
bool isHexoPackage(QStringView packageJson);
std::optional<Place> place(QStringView path, Kind kind, QStringView sourceDir);
std::optional<QString> swappedFolder(QStringView path);
std::optional<Day> namedDay(QStringView name);
std::optional<QString> dayInName(QStringView name);
// The slug of a post file. Jekyll drops a leading date from the name. Hexo reads the name
// (as a path below the posts folder, extensions left out) with the site's new-post name
// pattern and takes what ":title" matched; without a pattern, or when the name does not fit
// it, the slug is the file name's stem.
QString slug(QStringView path, Kind kind, const std::optional<QString>& newPostName = {});
// What ":title" matched when Hexo's new-post name pattern fits the post's name (its path below
// the posts folder, extensions left out); none when it does not fit or has no ":title".
std::optional<QString> hexoTitle(QStringView path, QStringView newPostName);
// The categories a Jekyll post's front matter adds after those of its folders, in the order
// Jekyll puts them: the items of `categories` (a list, or a text of words separated by white
// space), then `category` (one category, or a list). Repeats are dropped by `pagePath`.
QStringList frontMatterCategories(const FrontMatter& frontMatter);
// The same categories from the facts kept with a post's index record.
QStringList frontMatterCategories(const PostFacts& facts);
QString pagePath(Kind kind, const std::optional<QString>& permalink, QStringView title,
                 const std::optional<QString>& day, const QStringList& categories);
QString builtFile(QStringView pagePath);
QString fileStem(QStringView title);
// The published file's name, relative to the posts folder (a Hexo new-post name may add
// folders). None when the name would leave that folder: an absolute path or a ".." part.
std::optional<QString> publishedName(QStringView path, Kind kind, QStringView day,
                                     const std::optional<QString>& newPostName);
QString draftName(QStringView path, Kind kind);
QString publishText(QStringView text, QStringView day);
QString newDraft(QStringView title, Kind kind, const std::optional<QString>& scaffold,
                 QStringView date);
// Runs only the generator installed in the site (or on the path), never a downloaded one.
QString previewCommand(Kind kind, bool hasGemfile);
std::optional<QUrl> address(QStringView output);
QString prepared(QStringView command, const std::function<std::optional<int>()>& freePort);

}  // namespace StaticBlog

QString toRaw(StaticBlog::Kind kind);
template <>
std::optional<StaticBlog::Kind> fromRaw<StaticBlog::Kind>(QStringView raw);
template <>
std::span<const StaticBlog::Kind> allCases<StaticBlog::Kind>();

inline size_t qHash(StaticBlog::Kind kind, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(kind), seed);
}

}  // namespace quorlen
