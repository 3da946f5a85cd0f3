#pragma once

#include <QStringList>

#include <optional>

namespace quorlen {

// What a clipboard change holds, told from its type list alone, and the types the watch
// reads and skips.
enum class ClipKind { text, image, files };

namespace ClipTypes {

inline const QString plainUtf8 = QStringLiteral("text/plain;charset=utf-8");
inline const QString plain = QStringLiteral("text/plain");
inline const QString html = QStringLiteral("text/html");
inline const QString rtf = QStringLiteral("text/rtf");
inline const QString applicationRtf = QStringLiteral("application/rtf");
inline const QString uriList = QStringLiteral("text/uri-list");
inline const QString gnomeFiles = QStringLiteral("x-special/gnome-copied-files");
// The project of a copy this app wrote, as the folder's path.
inline const QString scope = QStringLiteral("application/x-quorlen-scope");
inline const QString passwordHint = QStringLiteral("x-kde-passwordManagerHint");

// The image types kept, in the order they are read; HEIC is not read here.
const QStringList& images();
bool isText(const QString& type);
bool hasPlainText(const QStringList& types);
// Copies marked secret or passing through, decided from the types without their contents:
// the two marker types other desktops use, and a password manager's hint (whose only value
// in use is "secret").
bool skipped(const QStringList& types);

}  // namespace ClipTypes

// Files before images, images before text, except that an image beside plain text or RTF is
// the text (a word processor's copy); nothing when the history takes none of the types.
std::optional<ClipKind> kindOf(const QStringList& types, bool keepImages);

}  // namespace quorlen
