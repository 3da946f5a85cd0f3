#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// The words the Hidden section and the ignore list use for what they show.
namespace HiddenTitles {

// A hidden health check as the user reads it: "No LICENSE", "No README.md", "Activity", …;
// a name it does not know is shown as it is.
QString check(const QString& stored);
// "#" + tag.
QString tag(const QString& tag);
// The note beside an ignore entry: "Dot folders" for ".*" alone.
std::optional<QString> ignoreNote(const QString& entry);
// The list after adding a typed entry: trimmed of spaces and tabs at both ends; none when it is
// blank or already listed.
std::optional<QStringList> withIgnore(const QStringList& ignores, const QString& typed);
// The list without every entry equal to `entry`.
QStringList withoutIgnore(const QStringList& ignores, const QString& entry);

}  // namespace HiddenTitles

}  // namespace quorlen
