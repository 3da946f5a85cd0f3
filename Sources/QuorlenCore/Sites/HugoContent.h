#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// How a file in a Hugo site's content folder becomes a post: whether it is one, its section,
// the page Hugo builds for it and the file that page is written to, a title from its name, its
// intro and its outline. Paths are "/"-separated and relative to the content folder.
namespace HugoContent {

struct Outline {
    struct Heading {
        QString text;
        int level = 1;
        qsizetype line = 0;  // 0-based line of the file
        bool operator==(const Heading&) const = default;
    };

    qsizetype words = 0;
    std::vector<Heading> headings;

    // The number of level-2 headings.
    qsizetype sections() const;
    // The line of the first heading whose text is exactly `text`.
    std::optional<qsizetype> line(QStringView text) const;

    bool operator==(const Outline&) const = default;
};

// A Markdown file (".md" or ".markdown", any case) that is not a list page ("_index").
bool isPost(QStringView path);
// A post named "index" (any case): a page bundle, whose page takes its folder's name.
bool isBundle(QStringView path);
// The folder holding the post (for a bundle, the folder holding the bundle's folder).
std::optional<QString> section(QStringView path);
// The page's path relative to the site root: no leading "/", a trailing "/" unless it names a
// file, empty for the home page. A non-blank `url` decides; else a non-blank `slug` names it.
QString pagePath(QStringView path, const std::optional<QString>& slug,
                 const std::optional<QString>& url);
// The file a page path is written to ("index.html" inside a folder page).
QString publishedFile(QStringView pagePath);
// A title made from the file's (or a bundle's folder's) name.
QString fallbackTitle(QStringView path);
// The first paragraph of the body, on one line.
std::optional<QString> intro(QStringView text);
// Word count and headings of the body.
Outline outline(QStringView text);

}  // namespace HugoContent
}  // namespace quorlen
