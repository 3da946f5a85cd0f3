#include "Open/MimeApps.h"

namespace quorlen {

MimeApps MimeApps::parse(QStringView text)
{
    MimeApps apps;
    QHash<QString, QStringList>* group = nullptr;
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            group = line == u"[Default Applications]"   ? &apps.defaults
                    : line == u"[Added Associations]"   ? &apps.added
                    : line == u"[Removed Associations]" ? &apps.removed
                                                        : nullptr;
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!group || equals <= 0) continue;
        const QString type = line.first(equals).trimmed().toString();
        QStringList& ids = (*group)[type];
        for (const QStringView id : line.sliced(equals + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = id.trimmed().toString();
            if (!trimmed.isEmpty() && !ids.contains(trimmed)) ids << trimmed;
        }
    }
    return apps;
}

}  // namespace quorlen
