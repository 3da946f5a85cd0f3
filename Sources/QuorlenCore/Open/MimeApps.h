#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorlen {

// One "mimeapps.list" file: the default applications of MIME types and the associations the
// user added or removed, each a list of desktop ids in the file's order.
struct MimeApps {
    QHash<QString, QStringList> defaults;
    QHash<QString, QStringList> added;
    QHash<QString, QStringList> removed;

    static MimeApps parse(QStringView text);

    bool operator==(const MimeApps&) const = default;
};

}  // namespace quorlen
