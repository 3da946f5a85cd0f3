#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// The links exchanged with Obsidian's companion plugin: the outgoing link that opens a note at a
// line, the incoming quorlen://reveal link that brings the panel to a line, the rule that picks
// the line to land on when the file changed since, and which plugin versions open lines.
namespace ObsidianLink {

struct Reveal {
    QString path;
    std::optional<int> line;
    std::optional<QString> text;
    std::optional<QString> heading;
    bool operator==(const Reveal&) const = default;
};

struct Candidate {
    int line = 1;  // 1-based
    QString text;
    std::optional<QString> heading;
    bool operator==(const Candidate&) const = default;
};

// The plugin ids that open a note at a line, in the order they are tried: another plugin that
// does so from its version 0.60.0, then the companion plugin.
const QStringList& pluginIDs();
// The id of the other plugin (accepted from 0.60.0) and of the companion plugin.
inline constexpr QStringView otherPluginID = u"obsidian-advanced-uri";
inline constexpr QStringView companionPluginID = u"quorlen";
// The page that describes the companion plugin.
QUrl pluginPage();

// "obsidian://quorlen?" and the pairs vault, path, line, text, heading that have a value,
// each value encoded as encodeURIComponent does.
QUrl open(const QString& vault, const QString& path, std::optional<int> line,
          const std::optional<QString>& text, const std::optional<QString>& heading);

// What a quorlen://reveal link (as text, read strictly: broken escapes are not repaired) asks
// for; none for any other link or one without a path.
std::optional<Reveal> reveal(QStringView link);

// The line to land on: the given line clamped into the file, unless a text is given and the
// line no longer holds it, then the candidate with that text nearest the line (the heading and
// then the smaller line breaking ties). None only without a line and without a candidate.
std::optional<int> land(const std::vector<Candidate>& candidates, std::optional<int> line,
                        const std::optional<QString>& text, const std::optional<QString>& heading,
                        int lineCount);

bool pluginOpensLines(QStringView id, QStringView version);

// Three-way comparison of version texts: negative, zero or positive.
int compare(QStringView a, QStringView b);

}  // namespace ObsidianLink
}  // namespace quorlen
