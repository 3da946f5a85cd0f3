#pragma once

#include <QString>
#include <QUrl>

namespace quorlen {

// A folder's path as the settings panes show it: its cleaned path with the home folder written
// as "~".
namespace DisplayPath {

QString of(const QUrl& url);
QString of(const QString& path);

}  // namespace DisplayPath

}  // namespace quorlen
