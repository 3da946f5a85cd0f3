#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// The newest version of a Markdown changelog ("## <version>" headings, "- " bullets, "### "
// subsections such as Added) and a few short lines about it.
struct ChangelogEntry {
    QString version;             // the newest version, the first word after "## "
    QStringList items;           // the gists of the bullets, in file order
    bool recentlyAdded = false;  // the items are additions gathered across recent versions

    ChangelogEntry() = default;
    ChangelogEntry(QString version, QStringList items, bool recentlyAdded = false)
        : version(std::move(version)), items(std::move(items)), recentlyAdded(recentlyAdded)
    {
    }

    bool operator==(const ChangelogEntry&) const = default;

    // "Recently added", or "What’s new in " and the version.
    QString title() const;

    // The newest version and all its bullets; none when the text has no usable "## " heading.
    static std::optional<ChangelogEntry> latest(QStringView text);

    // Up to `count` bullets (no limit when 0 or less) of the "Added" subsections of the newest
    // `reach` versions, or the newest entry itself when there are none; none exactly when
    // `latest` gives none.
    static std::optional<ChangelogEntry> whatsNew(QStringView text, int count, int reach);

    // One bullet (without its "- ") shortened to its first sentence or label.
    static QString gist(QStringView bullet);
};

}  // namespace quorlen
