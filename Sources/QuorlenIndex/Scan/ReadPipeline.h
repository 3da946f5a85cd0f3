#pragma once

#include "Scan/BlockWriter.h"
#include "Scan/FileReader.h"
#include "Scan/FileStat.h"
#include "Scan/SaveHandBack.h"
#include "Scan/WalkTuning.h"
#include "Store/FileStamp.h"

#include <QThreadPool>

#include <deque>
#include <expected>
#include <future>
#include <optional>
#include <vector>

namespace quorlen {

// Files read into the store the way a walk reads them: reading, hashing, decoding, parsing and
// encoding run on a pool, and the outcomes are written in the order the files were handed in,
// many files to a transaction. The thread that makes it alone touches the store.
class ReadPipeline {
public:
    using Read = BlockWriter::Read;

    // `replacing` as for `BlockWriter`.
    ReadPipeline(Store& store, const IndexSettings& settings, const RootContext& root,
                 const ScanFileSystem& fileSystem, const QDateTime& now, const WalkTuning& tuning,
                 bool reparse, bool replacing = false);
    ~ReadPipeline();
    ReadPipeline(const ReadPipeline&) = delete;
    ReadPipeline& operator=(const ReadPipeline&) = delete;

    // Reads the file at a folder-relative path, given its stat and what is stored of it.
    std::expected<void, DatabaseError> submit(const QString& path, const FileStat& stat,
                                              const std::optional<FileStamp>& stamp);
    // Waits for every file handed in and passes it to the writer (which may hold the last of
    // them until `flush()`).
    std::expected<void, DatabaseError> drain();
    // Drops the files not read yet.
    void cancel();

    BlockWriter& writer() { return m_writer; }

private:
    struct Job {
        QString path;
        FileStat stat;
        std::optional<FileStamp> stamp;
    };
    std::expected<void, DatabaseError> sendChunk();
    std::expected<void, DatabaseError> takeReady(bool all);

    FileReader m_reader;
    BlockWriter m_writer;
    QDateTime m_now;
    bool m_reparse;
    int m_threads;
    std::size_t m_inFlight;
    int m_drainBlock;
    std::vector<Job> m_chunk;
    std::deque<std::future<std::vector<Read>>> m_pending;
    SaveHandBack m_handBack;
    // Declared after everything its tasks use, so that it is gone (and its tasks done) first.
    QThreadPool m_pool;
};

}  // namespace quorlen
