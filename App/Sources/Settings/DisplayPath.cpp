/*
 * Shortens paths under the home folder for display, after cleaning both sides.
 */
#include "Settings/DisplayPath.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen {

QString DisplayPath::of(const QUrl& url)
{
    return of(url.isLocalFile() ? url.toLocalFile() : url.path());
}

QString DisplayPath::of(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QString home = QDir::cleanPath(QDir::homePath());
    if (clean == home) return u"~"_s;
    // The slash keeps a sibling apart: with home /Users/me, /Users/me2 stays whole.
    if (clean.startsWith(home + u'/')) return u'~' + clean.mid(home.size());
    return clean;
}

}  // namespace quorlen
