#pragma once

#include "Scan/RootContext.h"
#include "Store/JournalRecord.h"
#include "Store/Store.h"
#include "Writer/Writer.h"

#include "Support/FixedClock.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quorlen::test {

// A watched folder "R" in a temporary folder, a store on disk beside it and a pinned clock.
class WriterFixture {
public:
    WriterFixture();
    // The same layout in a folder that already exists (a crash test's child process).
    explicit WriterFixture(const QString& existing);

    QString rootPath() const { return m_root; }
    QString tempPath() const { return m_base; }
    QString absolute(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }

    void write(const QString& relative, const QByteArray& bytes) const;
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

    Store& store() { return *m_store; }
    // Opens the store again, as a new launch would.
    void reopenStore();
    Writer writer();
    Writer writer(Writer::Hooks hooks);
    RootPath file(const QString& relative) const { return RootPath{QStringLiteral("R"), relative}; }

    std::vector<JournalRecord> rows();
    std::vector<JournalRecord::State> states();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_base;
    QString m_root;
    support::FixedClock m_clock;
    std::unique_ptr<Store> m_store;
};

// A file failure as the beforeWrite hook gives it.
FileIO::Failure failure(const QString& absolute, int code);

// Opens the other end of a FIFO when the code under test is still busy after ten seconds,
// which frees an open that waits for a peer: a test then fails instead of hanging.
class BlockedOpenRescue {
public:
    // `flags`: how the other end is opened. A write end is closed at once, so that a freed
    // reader meets the end of the file; a read end stays open until stop().
    BlockedOpenRescue(const QString& path, int flags);
    ~BlockedOpenRescue();
    BlockedOpenRescue(const BlockedOpenRescue&) = delete;
    BlockedOpenRescue& operator=(const BlockedOpenRescue&) = delete;

    // Ends the wait; true when the rescue had to step in.
    bool stop();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_done = false;
    bool m_fired = false;
    int m_fd = -1;
    std::thread m_thread;
};

}  // namespace quorlen::test
