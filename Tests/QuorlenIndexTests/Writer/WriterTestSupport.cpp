/*
 * Gives the writer tests a folder with a "root" subfolder for user files and the index database
 * beside it, under a clock with a fixed start. Each call for a writer builds a new one on the
 * store the fixture holds, so what one writer leaves for the next has to be in the store or on
 * disk. A helper thread also frees a test that hangs while opening a file.
 */
#include "WriterTestSupport.h"

#include "Scan/FileStat.h"
#include "Store/RecordTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace quorlen::test {

WriterFixture::WriterFixture() : WriterFixture(QString()) {}

WriterFixture::WriterFixture(const QString& existing)
    : m_clock(QDateTime(QDate(2026, 3, 2), QTime(9, 30), QTimeZone::utc()))
{
    if (existing.isEmpty()) {
        // Only a folder made here belongs to the fixture. One passed in outlives it, which the
        // crash test needs to open the same folder several times.
        m_dir = std::make_unique<QTemporaryDir>();
        EXPECT_TRUE(m_dir->isValid());
        m_base = realPath(m_dir->path());
    } else {
        m_base = realPath(existing);
    }
    m_root = m_base + QStringLiteral("/root");
    EXPECT_TRUE(QDir().mkpath(m_root));
    reopenStore();
}

void WriterFixture::reopenStore()
{
    // Closes the old store before the same database is opened again. If opening fails the pointer
    // stays empty, and writer() and rows() need it set.
    m_store.reset();
    auto opened = Store::open(m_base + QStringLiteral("/index.sqlite"), m_clock);
    EXPECT_TRUE(opened.has_value());
    if (opened) m_store = std::move(*opened);
}

void WriterFixture::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = absolute(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray WriterFixture::read(const QString& relative) const
{
    QFile file(absolute(relative));
    // A file that can't be opened reads as empty; exists() tells the two apart.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

bool WriterFixture::exists(const QString& relative) const
{
    return QFileInfo::exists(absolute(relative));
}

Writer WriterFixture::writer()
{
    return writer(Writer::Hooks());
}

Writer WriterFixture::writer(Writer::Hooks hooks)
{
    std::map<QString, RootContext> roots;
    RootContext context;
    context.id = QStringLiteral("R");
    context.url = m_root;
    roots.emplace(context.id, context);
    return Writer(*m_store, std::move(roots), std::move(hooks), m_clock);
}

std::vector<JournalRecord> WriterFixture::rows()
{
    auto records = m_store->db().read([](Database& db) {
        // Sorted by id, the rows follow the order of journalling, and the crash test pairs them
        // with its files by position.
        return RecordTable::fetch<JournalRecord>(db, {}, {}, QStringLiteral("id"));
    });
    EXPECT_TRUE(records.has_value());
    return records ? *records : std::vector<JournalRecord>();
}

std::vector<JournalRecord::State> WriterFixture::states()
{
    std::vector<JournalRecord::State> list;
    for (const JournalRecord& row : rows()) list.push_back(row.state);
    return list;
}

FileIO::Failure failure(const QString& absolute, int code)
{
    return FileIO::Failure{absolute, code, false};
}

// Waits ten seconds for stop() and otherwise opens the path itself: a blocked open of a FIFO
// returns once the other end is opened. The thread uses the lock, the condition and the flags at
// once, so they have to be constructed before it.
BlockedOpenRescue::BlockedOpenRescue(const QString& path, int flags)
    : m_thread([this, name = QFile::encodeName(path), flags] {
          std::unique_lock lock(m_lock);
          if (m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; })) return;
          m_fired = true;
          m_fd = ::open(name.constData(), flags);
          // A write end is closed at once, so the reader gets end of file; a read end stays open
          // until stop(), so the writer keeps its reader.
          if (m_fd >= 0 && (flags & O_ACCMODE) == O_WRONLY) {
              ::close(m_fd);
              m_fd = -1;
          }
      })
{
}

BlockedOpenRescue::~BlockedOpenRescue()
{
    stop();
}

// Returns whether the rescue had to step in. The thread is joined before m_fd and m_fired are
// read, so they need no lock here. A second call, as from the destructor, finds nothing left to
// join or close.
bool BlockedOpenRescue::stop()
{
    {
        std::lock_guard lock(m_lock);
        m_done = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    return m_fired;
}

}  // namespace quorlen::test
