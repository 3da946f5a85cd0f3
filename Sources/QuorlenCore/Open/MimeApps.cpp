#include "Open/MimeApps.h"

#include <QSet>

namespace quorlen {

namespace {

// Up to this many ids a list is searched for a repeat; a longer one keeps a set of its ids.
constexpr qsizetype shortList = 16;

}  // namespace

MimeApps MimeApps::parse(QStringView text, qsizetype* looked)
{
    MimeApps apps;
    // The ids of each long list, by type, for each group.
    QHash<QString, QSet<QString>> longDefaults;
    QHash<QString, QSet<QString>> longAdded;
    QHash<QString, QSet<QString>> longRemoved;
    QHash<QString, QStringList>* group = nullptr;
    QHash<QString, QSet<QString>>* longLists = nullptr;
    for (QStringView line : text.tokenize(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            if (line == u"[Default Applications]") {
                group = &apps.defaults;
                longLists = &longDefaults;
            } else if (line == u"[Added Associations]") {
                group = &apps.added;
                longLists = &longAdded;
            } else if (line == u"[Removed Associations]") {
                group = &apps.removed;
                longLists = &longRemoved;
            } else {
                group = nullptr;
                longLists = nullptr;
            }
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0) continue;
        const QString type = line.first(equals).trimmed().toString();
        // Both stay in place while this line is read: nothing else is added to their tables.
        QStringList& ids = (*group)[type];
        QSet<QString>* listed = nullptr;
        for (const QStringView id : line.sliced(equals + 1).tokenize(u';', Qt::SkipEmptyParts)) {
            const QStringView trimmed = id.trimmed();
            if (trimmed.isEmpty()) continue;
            QString name = trimmed.toString();
            if (!listed && ids.size() >= shortList) {
                listed = &(*longLists)[type];
                if (listed->isEmpty())
                    for (const QString& earlier : ids) listed->insert(earlier);
            }
            if (listed) {
                if (looked) ++*looked;  // one probe of the set
                if (listed->contains(name)) continue;
                listed->insert(name);
            } else {
                if (looked) *looked += ids.size();
                if (ids.contains(name)) continue;
            }
            ids << std::move(name);
        }
    }
    return apps;
}

}  // namespace quorlen
