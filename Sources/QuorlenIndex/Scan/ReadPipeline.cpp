#include "Scan/ReadPipeline.h"

#include "ThreadPriority.h"

#include <QThread>

#include <algorithm>
#include <memory>

namespace quorlen {

ReadPipeline::ReadPipeline(Store& store, const IndexSettings& settings, const RootContext& root,
                           const ScanFileSystem& fileSystem, const QDateTime& now,
                           const WalkTuning& tuning, bool reparse, bool replacing)
    : m_reader(store, settings, root, fileSystem),
      m_writer(store, root.id, now, tuning, replacing),
      m_now(now),
      m_reparse(reparse),
      m_threads(tuning.threads > 0 ? tuning.threads : QThread::idealThreadCount()),
      m_inFlight(std::size_t(tuning.chunksInFlight(m_threads))),
      m_drainBlock(tuning.drainBlockFiles())
{
    m_pool.setMaxThreadCount(std::max(1, m_threads));
    // A written block's saves are let go on the pool, each by the thread that made it, as that
    // thread takes its next files: the thread that writes goes on with the next block. The
    // rest of the block was made here.
    if (m_threads > 1) {
        m_writer.setRelease(
            [this](Store::WriteBlock&& written) { m_handBack.hand(std::move(written.files)); });
    }
}

ReadPipeline::~ReadPipeline()
{
    cancel();
}

void ReadPipeline::cancel()
{
    m_pool.clear();
    m_pool.waitForDone();
    m_chunk.clear();
    m_pending.clear();
}

std::expected<void, DatabaseError> ReadPipeline::submit(const QString& path, const FileStat& stat,
                                                        const std::optional<FileStamp>& stamp)
{
    if (m_threads <= 1) return m_writer.add(m_reader.read(path, stat, stamp, m_reparse, m_now));
    m_chunk.push_back({path, stat, stamp});
    if (m_chunk.size() >= std::size_t(WalkTuning::chunkFiles)) return sendChunk();
    return {};
}

std::expected<void, DatabaseError> ReadPipeline::drain()
{
    if (auto sent = sendChunk(); !sent) return sent;
    return takeReady(true);
}

// Outcomes are taken only once the pool holds more than its share, never early because they
// are ready: taking a run of ready ones fills a block, and the block's commit would then start
// with nothing left for the pool to read, its threads idle until the walk hands in more. Once
// everything is handed in, what waits is written while the pool reads its last files.
std::expected<void, DatabaseError> ReadPipeline::takeReady(bool all)
{
    while (!m_pending.empty()) {
        if (!all && m_pending.size() <= m_inFlight) return {};
        auto& front = m_pending.front();
        if (all && m_writer.waiting() >= m_drainBlock &&
            front.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            if (auto written = m_writer.flush(); !written) return written;
        }
        std::vector<Read> reads = front.get();
        m_pending.pop_front();
        for (Read& read : reads)
            if (auto done = m_writer.add(std::move(read)); !done) return done;
    }
    return {};
}

std::expected<void, DatabaseError> ReadPipeline::sendChunk()
{
    if (m_chunk.empty()) return {};
    auto task = std::make_shared<std::packaged_task<std::vector<Read>()>>([this, jobs = std::move(
                                                                                     m_chunk)] {
        m_handBack.letGoOfMine();
        std::vector<Read> reads;
        reads.reserve(jobs.size());
        // A chunk's files are mostly of one folder, and read within moments of each other.
        ScanFileSystem::HeldFolder near;
        for (const Job& job : jobs)
            reads.push_back(m_reader.read(job.path, job.stat, job.stamp, m_reparse, m_now, &near));
        return reads;
    });
    m_chunk.clear();
    m_pending.push_back(task->get_future());
    // The pool's threads are its own and end with it, so lowering them touches no other work.
    m_pool.start([task] {
        ThreadPriority::lowerForHelperWork();
        (*task)();
    });
    return takeReady(false);
}

}  // namespace quorlen
