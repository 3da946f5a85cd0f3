#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace quorlen {

// The naming rules of the copies handed to a coding-agent session by path: plain lowercase
// file names, unique in the copies' folder.
namespace ClaudeCopy {

// How long a copy is kept, in seconds.
inline constexpr qint64 keep = 86400;

// The copies' folder of one user: "/tmp/quorlen-<uid>", short enough to paste, and never a
// folder another user could have made or linked first (the folder's owner is checked).
QString folder(quint32 uid);

// The name folded to lowercase ASCII letters, digits, ".", "_" and "-"; none when no base is left.
std::optional<QString> plain(QStringView name);
// "screenshot-" or "image-", the date as "yyyy-MM-dd-HHmm" in the zone, ".", the extension.
QString imageName(bool screenshot, const QDateTime& date, QStringView ext, const QTimeZone& zone);
// The name, or its first "-2", "-3", ... variant (before the extension) that is not taken.
QString free(const QString& name, const QSet<QString>& taken);

// Whether an image is copied at half size: the Half Size option, on an image of at least 64
// pixels each way.
bool halves(bool half, int width, int height);
// The extension that matches the bytes saved: "jpg" with the JPEG option, else "png" for a
// halved image, else "jpg" for a JPEG image, else "png".
QString imageExtension(bool jpeg, bool halved, bool isJpeg);

// The name's extension after its last dot ("" for none, or for a name that only starts with a
// dot), and the name without it.
std::pair<QString, QString> splitExtension(QStringView name);

}  // namespace ClaudeCopy
}  // namespace quorlen
