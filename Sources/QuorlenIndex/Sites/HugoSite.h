#pragma once

#include "Parsers/PostFacts.h"
#include "Paths/RootPath.h"
#include "Sites/Post.h"
#include "Sites/SiteSystem.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// One static site or blog, whatever system builds it, with its posts newest first.
struct HugoSite {
    RootPath ref;
    QString name;
    std::optional<RootPath> nestedIn;
    QString contentDir;
    std::optional<QString> configFile;
    QString noteField = PostFacts::defaultNoteField;
    std::optional<QUrl> baseURL;
    std::vector<Post> posts;
    SiteSystem system = SiteSystem::hugo;
    bool usesPublished = false;
    bool namedDays = false;
    QString outputDir = QStringLiteral("public");
    QString staticDir = QStringLiteral("static");
    bool postAssets = false;
    std::optional<QString> newPostName;
    std::optional<QString> draftsFolder;
    std::optional<QString> postsFolder;
    std::optional<QString> permalink;
    std::optional<RootPath> buildRoot;
    bool chosenBlog = false;
    bool usesDraft = true;
    QString dateKey = QStringLiteral("date");
    // What the user must know about the site's configuration (a value that was refused).
    QStringList problems;

    // The folder the site tool runs in.
    const RootPath& buildRef() const { return buildRoot ? *buildRoot : ref; }
    // Markdown blogs exist only because the user chose them; other sites when chosen.
    bool isChosen() const { return system == SiteSystem::markdown || chosenBlog; }
    std::vector<Post> drafts() const;
    std::vector<Post> published() const;

    bool operator==(const HugoSite&) const = default;
};

size_t qHash(const HugoSite& site, size_t seed = 0);

}  // namespace quorlen
