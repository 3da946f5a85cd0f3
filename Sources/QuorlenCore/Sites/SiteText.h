#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorlen {

// Small text rules the site readers share: line breaks, "/"-separated paths and file
// extensions.
namespace SiteText {

// Whether the UTF-16 unit is a line break: line feed, carriage return, next line, line
// separator or paragraph separator.
bool isLineBreak(QChar c);

// The text cut at every line break (a CR LF pair is one break). With `keepEmpty` every piece
// is kept, the one after a final break included; otherwise the empty pieces are dropped.
QStringList lines(QStringView text, bool keepEmpty);

// The pieces of a "/"-separated path, empty pieces dropped.
QStringList components(QStringView path);

// The text after the last "." of the name's last component; empty when it has no ".".
QString extension(QStringView name);

// The name without its extension and the "." before it; the name unchanged when it has no ".".
QString stem(QStringView name);

}  // namespace SiteText
}  // namespace quorlen
