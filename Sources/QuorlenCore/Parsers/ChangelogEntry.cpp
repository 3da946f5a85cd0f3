/*
 * Boils a Markdown changelog down to a version and a few short lines. `latest` walks from the top
 * and stops at the heading after the first one that names a version. `whatsNew` calls it first for
 * the version and the fallback, then walks the same text again to gather additions. Both shorten
 * bullets through `gist`.
 */
#include "ChangelogEntry.h"

#include "Text/TextLines.h"

namespace quorlen {

namespace {

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView trimmingSpacesAndTabs(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isSpaceOrTab(text[from])) ++from;
    while (to > from && isSpaceOrTab(text[to - 1])) --to;
    return text.mid(from, to - from);
}

bool isVersionHeading(QStringView line)
{
    return line.startsWith(u"## ");
}

// The first word after "## ", words being separated by runs of spaces; empty when there is none.
QString versionOf(QStringView heading)
{
    const QStringView rest = heading.mid(3);
    qsizetype from = 0;
    while (from < rest.size() && rest[from] == u' ') ++from;
    qsizetype to = from;
    while (to < rest.size() && rest[to] != u' ') ++to;
    return rest.mid(from, to - from).toString();
}

}  // namespace

QString ChangelogEntry::title() const
{
    if (recentlyAdded) return QStringLiteral("Recently added");
    return QStringLiteral("What\u2019s new in ") + version;
}

QString ChangelogEntry::gist(QStringView bullet)
{
    QString text = bullet.toString();
    text.remove(u'`');
    text.remove(QStringLiteral("**"));
    // Marks are gone by now, so "**Search:** finds more" is cut at its colon to "Search"; a full
    // stop is kept, a colon dropped. A space must follow, so "2.1" stays whole.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if ((text[i] == u'.' || text[i] == u':') && text[i + 1] == u' ') {
            text.truncate(text[i] == u'.' ? i + 1 : i);
            break;
        }
    }
    return trimmingSpacesAndTabs(text).toString();
}

std::optional<ChangelogEntry> ChangelogEntry::latest(QStringView text)
{
    const TextLines lines(text);
    std::optional<ChangelogEntry> entry;
    for (const auto& line : lines.lines) {
        const QStringView content = line.content;
        if (isVersionHeading(content)) {
            // Even a heading without a version ends the entry; before the entry exists, such a
            // heading is passed over.
            if (entry) return entry;
            const QString version = versionOf(content);
            if (!version.isEmpty()) entry = ChangelogEntry(version, {});
        } else if (entry && content.startsWith(u"- ")) {
            entry->items.append(gist(content.mid(2)));
        }
    }
    return entry;
}

std::optional<ChangelogEntry> ChangelogEntry::whatsNew(QStringView text, int count, int reach)
{
    std::optional<ChangelogEntry> newest = latest(text);
    if (!newest) return std::nullopt;

    const TextLines lines(text);
    QStringList gathered;
    int headings = 0;
    bool inAdded = false;
    for (const auto& line : lines.lines) {
        const QStringView content = line.content;
        if (isVersionHeading(content)) {
            // With `reach` 2 the third heading stops the walk; with 0 the first does, leaving the
            // fallback.
            if (headings + 1 > reach) break;
            ++headings;
            // Without this reset, bullets directly under the next version would count as
            // additions.
            inAdded = false;
        } else if (content.startsWith(u"### ")) {
            inAdded = trimmingSpacesAndTabs(content.mid(4)) == u"Added";
        } else if (inAdded && headings > 0 && content.startsWith(u"- ")) {
            const QStringView bullet = content.mid(2);
            // Skipped before the count, so these bullets use up none of it.
            if (bullet.startsWith(u"Debug")) continue;
            gathered.append(gist(bullet));
            // The size is at least 1 here, so a `count` of 0 or less never matches.
            if (static_cast<int>(gathered.size()) == count) break;
        }
    }
    if (gathered.isEmpty()) return newest;
    return ChangelogEntry(newest->version, gathered, true);
}

}  // namespace quorlen
