#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <optional>

namespace quorlen {

// Tells whether a copy is one link and removes tracking parameters from such a link's query.
namespace LinkCleaner {

// The default parameter-name patterns ("utm_*", "fbclid", ...), in order.
const QStringList& defaults();

// The link the whole text is (an http, https or mailto address), or none.
std::optional<QUrl> link(QStringView text);

// The text with every query parameter whose name matches a pattern removed. A text that is no
// single link, or a link that loses nothing, comes back exactly as it came; a cleaned link comes
// back trimmed.
QString clean(QStringView text, const QStringList& removing);

// Whether clean() would return a different text.
bool cleans(QStringView text, const QStringList& removing);

}  // namespace LinkCleaner
}  // namespace quorlen
