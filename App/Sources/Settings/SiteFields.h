#pragma once

#include "Sites/HugoSite.h"
#include "Sites/SiteSystem.h"

#include <QString>

#include <optional>

namespace quorlen {

// The words and save rules of one site's page in the Sites pane. A field's commit gives what
// the site's entry in its map becomes (none removes it, bringing the default back) and what the
// field shows afterwards.
struct SiteFields {
    struct Saved {
        std::optional<QString> stored;
        QString shown;
        bool operator==(const Saved&) const = default;
    };

    // The name of the tool that builds the site.
    static QString systemName(SiteSystem system);
    // The line under the site's name: its system, and its folder when known.
    static QString detail(SiteSystem system, const QString& folder);
    // The value of the "New posts" row for the systems that show one; none for Hugo sites,
    // which offer their layout instead.
    static std::optional<QString> newPosts(const HugoSite& site);

    // A command typed for the site's preview; one equal to the default is not kept.
    static Saved previewCommand(const QString& typed, const QString& defaultCommand);
    // A rule typed for where the site's images go.
    static Saved imagesFolder(const QString& typed);
    // The front-matter field typed for a draft's working note.
    static Saved noteField(const QString& typed);
    // The note under "Images" for the rule proposed when the field is blank (none while no rule
    // is known).
    static QString imagesNote(const std::optional<QString>& rule, bool learned, bool postAssets);

    // The count of folders never treated as sites.
    static QString folderCount(qsizetype count);
    // The list once the typed entry is added: trimmed of spaces and tabs, a blank or exactly
    // repeated entry leaves it as it was.
    static QStringList withEntry(const QStringList& entries, const QString& typed);
};

}  // namespace quorlen
