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

    // Reads the three groups; an id named twice for one type counts once, where it first
    // stood. Takes time in proportion to the text, however many ids a line holds: any program
    // may write the file. `looked`, when given, counts the listed ids looked at while telling
    // whether an id is a repeat.
    static MimeApps parse(QStringView text, qsizetype* looked = nullptr);

    bool operator==(const MimeApps&) const = default;
};

}  // namespace quorlen
