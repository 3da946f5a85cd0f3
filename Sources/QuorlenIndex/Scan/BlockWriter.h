#pragma once

#include "Scan/FileReader.h"
#include "Scan/WalkTuning.h"
#include "Store/DatabaseError.h"
#include "Store/FolderRecord.h"
#include "Store/Store.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>

namespace quorlen {

// Collects what reading files decided, in the order the files were met, and writes it in
// blocks of many files to a transaction.
class BlockWriter {
public:
    using Read = std::expected<FileReader::Outcome, DatabaseError>;

    // `replacing`: a save also replaces a row the reader took for absent (the caller did not
    // read what is stored for every file in one go).
    BlockWriter(Store& store, const QString& rootID, const QDateTime& now, const WalkTuning& tuning,
                bool replacing = false);

    void add(FolderRecord record);
    // Rows of files and folders found gone, written with the next block.
    void forget(QStringList files, QStringList folders);
    std::expected<void, DatabaseError> add(Read read);
    std::expected<void, DatabaseError> flush();

    // Where a written block goes to be let go, instead of here: a block holds many thousands
    // of values made on other threads, and letting them go takes the writing thread's time.
    using Release = std::function<void(Store::WriteBlock&&)>;
    void setRelease(Release release) { m_release = std::move(release); }

    // How many saves, folders and forgotten paths wait for the next block.
    int waiting() const { return m_size; }
    qint64 changed() const { return m_changed; }
    // How many blocks were written.
    qint64 blocks() const { return m_blocks; }

private:
    Store& m_store;
    QDateTime m_now;
    WalkTuning m_tuning;
    bool m_replacing;
    Store::WriteBlock m_block;
    // Saves a block takes room for at once; a block that outgrows it moves them (cheaply).
    std::size_t m_room = 16;
    int m_size = 0;
    qint64 m_changed = 0;
    qint64 m_blocks = 0;
    QElapsedTimer m_timer;
    Release m_release;
};

}  // namespace quorlen
