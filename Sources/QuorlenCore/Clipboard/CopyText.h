#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// The texts the app itself puts on the clipboard.
namespace CopyText {

// The app's marker line ("␣⌘ Copy", and " · in " and the folder when one is named), LF, the text.
QString filed(QStringView text, const std::optional<QString>& in = std::nullopt);
// A post's title, LF and its link.
QString post(QStringView title, QStringView link);
// The untagged title and, after a blank line, the untagged items as "- " lines.
QString group(QStringView title, const QStringList& items);
// An item's text without its tags, on one line with tidy spacing.
QString untagged(QStringView text);

}  // namespace CopyText
}  // namespace quorlen
