#pragma once

#include "Text/LineSplit.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quorlen {

// Small text rules the site readers share: "/"-separated paths, file extensions, addresses and
// settings.
namespace SiteText {

// How the site readers cut settings and tool output into lines: at every Unicode line break,
// empty lines dropped.
inline constexpr LineSplit::Options kFilledLines{.breaks = LineSplit::Breaks::unicode,
                                                 .empty = LineSplit::Empty::dropped};

// The pieces of a "/"-separated path, empty pieces dropped.
QStringList components(QStringView path);

// The text after the last "." of the name's last component; empty when it has no ".".
QString extension(QStringView name);

// The name without its extension and the "." before it; the name unchanged when it has no ".".
QString stem(QStringView name);

// The text without any of `characters` at either end.
QString trimmed(QStringView text, QStringView characters);

// A site's address read from its settings: the text with a "/" at its end, as a URL; none when
// it does not read as one.
std::optional<QUrl> folderUrl(QString text);

// The local address a preview server printed, starting at `from` in its output and running to
// the next white space: it must have a host and a port. "localhost" and "0.0.0.0" become
// "127.0.0.1" and the path is dropped, so the address always names this machine's loopback.
std::optional<QUrl> localAddress(QStringView output, qsizetype from);

// The value of the first `key` in a configuration script followed by a separator (one of
// `separators`) and one quoted literal ("", '' or ``). A value holding a quote or a "$" (a
// template interpolation) is not a literal and is not taken: scripts are never run.
std::optional<QString> quotedSetting(QStringView script, QStringView key, QStringView separators);

}  // namespace SiteText
}  // namespace quorlen
