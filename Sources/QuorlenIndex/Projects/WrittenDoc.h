#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorlen {

// A document the user writes in a project: a note or a doc.
struct WrittenDoc {
    enum class Kind { note, doc };

    RootPath file;
    QString title;
    Kind kind = Kind::note;
    bool isDraft = false;
    std::optional<QString> note;  // the front matter's note field
    QDateTime modified;
    // When the project's doc-drift check finds the document out of date: its reviewed date.
    std::optional<QDateTime> behind;

    bool operator==(const WrittenDoc&) const = default;
};

inline size_t qHash(const WrittenDoc& value, size_t seed = 0)
{
    return qHashMulti(seed, value.file, value.title, int(value.kind), value.isDraft,
                      value.note.value_or(QString()), value.note.has_value(), value.modified,
                      value.behind.has_value(), value.behind.value_or(QDateTime()));
}

}  // namespace quorlen
