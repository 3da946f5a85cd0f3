#include "Open/MimeApps.h"

#include <QSet>

namespace quorlen {

MimeApps MimeApps::parse(QStringView text, qsizetype* looked)
{
    MimeApps apps;
    // The ids already listed for each type of each group, so a repeated id is told in one
    // lookup rather than by walking the list.
    QHash<QString, QSet<QString>> seenDefaults;
    QHash<QString, QSet<QString>> seenAdded;
    QHash<QString, QSet<QString>> seenRemoved;
    QHash<QString, QStringList>* group = nullptr;
    QHash<QString, QSet<QString>>* seen = nullptr;
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (line == u"[Default Applications]") {
                group = &apps.defaults;
                seen = &seenDefaults;
            } else if (line == u"[Added Associations]") {
                group = &apps.added;
                seen = &seenAdded;
            } else if (line == u"[Removed Associations]") {
                group = &apps.removed;
                seen = &seenRemoved;
            } else {
                group = nullptr;
                seen = nullptr;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0) continue;
        const QString type = line.first(equals).trimmed().toString();
        QStringList& ids = (*group)[type];
        QSet<QString>& listed = (*seen)[type];
        for (const QStringView id : line.sliced(equals + 1).tokenize(u';', Qt::SkipEmptyParts)) {
            const QStringView trimmed = id.trimmed();
            if (trimmed.isEmpty()) continue;
            QString name = trimmed.toString();
            if (looked) ++*looked;  // one probe of the set
            if (listed.contains(name)) continue;
            listed.insert(name);
            ids << std::move(name);
        }
    }
    return apps;
}

}  // namespace quorlen
