#pragma once

#include "Model/Anchor.h"
#include "Paths/RootPath.h"
#include "Store/DatabaseError.h"
#include "Store/IdeaSeenRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quorlen {

class Store;

// The seen marks of open items as a full read gives them, held in a few blocks rather than a
// string and a tree node per mark: their keys' UTF-8 bytes one after another, the marks of
// each file together and sorted by those bytes (the order the table keeps them in), and each
// distinct moment once. Made once, then only read (by many threads at once).
class OpenSeenMarks {
public:
    // One stored mark: where its key lies in the key bytes, its moment and its flags.
    struct Mark {
        quint32 keyAt = 0;
        quint32 keySize = 0;
        quint32 moment = 0;
        bool onFirstRead = false;
        bool staleSquashed = false;
    };

    // The marks of one file; empty for a file without any.
    class File {
    public:
        File() = default;
        // The mark kept for an open item with this anchor, as a record with its moment and
        // flags (its folder, file and key left empty: the caller knows them); none when there
        // is none. `scratch` holds the key's bytes while it is looked up.
        std::optional<IdeaSeenRecord> find(const Anchor& anchor, std::string& scratch) const;

    private:
        friend class OpenSeenMarks;
        const OpenSeenMarks* m_marks = nullptr;
        size_t m_begin = 0;
        size_t m_end = 0;
    };

    // Every open item's seen mark in the index.
    static std::expected<OpenSeenMarks, DatabaseError> read(Store& store);

    // Appends a file's mark. Marks come in place order of their files, and by key bytes
    // within a file.
    void add(const QString& rootID, const QString& path, QByteArrayView key, quint32 moment,
             bool onFirstRead, bool staleSquashed);
    // Keeps a moment; gives its number for `add`.
    quint32 addMoment(const QDateTime& moment);

    // The marks of `file`. Files asked for in place order may pass the same `from` each
    // time: the search then goes on from where the one before ended.
    File of(const RootPath& file, size_t* from = nullptr) const;
    size_t size() const { return m_marks.size(); }

private:
    struct FileRange {
        RootPath file;
        size_t begin = 0;
        size_t end = 0;
    };
    QByteArray m_keys;
    std::vector<Mark> m_marks;
    std::vector<FileRange> m_files;
    std::vector<QDateTime> m_moments;
};

}  // namespace quorlen
