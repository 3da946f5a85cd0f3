#include "FolderWatcher.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace quorlen {

namespace {

constexpr quint32 kFolderMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Whether the file system holding the open folder gives each folder one link per folder in
// it, plus two: a folder with two links then holds no folder, and need not be listed to find
// them. Only those known to keep that count; others may give any number.
bool countsSubfolders(int folder)
{
    struct statfs system {};
    if (::fstatfs(folder, &system) != 0) return false;
    switch (system.f_type) {
        case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4 alike
        case XFS_SUPER_MAGIC:
        case TMPFS_MAGIC:
            return true;
        default:
            return false;
    }
}

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder ||
           (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/');
}

}  // namespace

FolderWatcher::FolderWatcher(QString path, std::optional<quint64> since, double latency,
                             Filter filter)
    : m_path(std::move(path)),
      m_since(since),
      m_latency(std::chrono::milliseconds(qint64(std::max(0.0, latency) * 1000))),
      m_filter(std::move(filter))
{
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd >= 0 && ::pipe2(m_wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_lastID = since.value_or(currentEventID());
}

FolderWatcher::~FolderWatcher()
{
    stop();
    if (m_fd >= 0) ::close(m_fd);
    for (int fd : m_wake)
        if (fd >= 0) ::close(fd);
}

quint64 FolderWatcher::currentEventID()
{
    using namespace std::chrono;
    return quint64(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count());
}

quint64 FolderWatcher::nextID()
{
    m_lastID = std::max(m_lastID + 1, currentEventID());
    return m_lastID;
}

std::optional<QString> FolderWatcher::deviceUUID(const QString& path)
{
    struct stat target {};
    if (::stat(QFile::encodeName(path).constData(), &target) != 0) return std::nullopt;
    const QString folder = QStringLiteral("/dev/disk/by-uuid");
    const QStringList names =
        QDir(folder).entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        struct stat device {};
        if (::stat(QFile::encodeName(joined(folder, name)).constData(), &device) == 0 &&
            S_ISBLK(device.st_mode) && device.st_rdev == target.st_dev)
            return name;
    }
    return std::nullopt;
}

bool FolderWatcher::start()
{
    if (m_fd < 0 || m_started || m_stopped) return false;
    m_started = true;
    addTree(m_path, false);
    if (!m_watches.contains(m_path)) m_pending.needsFullScan = true;
    if (m_since) {
        // Nothing to replay: say so, and that what happened meanwhile must be walked.
        m_pending.historyDone = true;
        m_pending.needsFullScan = true;
        m_pending.lastEventID = std::max(m_pending.lastEventID, nextID());
    }
    const bool early = !m_pending.isEmpty();
    m_thread = std::thread([this] { run(); });
    if (early) wake();
    return true;
}

void FolderWatcher::wake()
{
    const char byte = 1;
    (void)!::write(m_wake[1], &byte, 1);
}

void FolderWatcher::flush()
{
    if (!m_started || m_stopped) return;
    std::unique_lock lock(m_lock);
    const quint64 ticket = ++m_flushRequests;
    wake();
    m_changed.wait(lock, [&] { return m_flushesDone >= ticket || m_quit; });
}

void FolderWatcher::stop()
{
    if (m_fd < 0 || m_stopped) return;
    if (m_started) {
        flush();
        {
            std::lock_guard lock(m_lock);
            m_quit = true;
        }
        wake();
        m_thread.join();
    }
    m_stopped = true;
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it)
        ::inotify_rm_watch(m_fd, it.key());
    m_folders.clear();
    m_watches.clear();
    std::lock_guard lock(m_lock);
    m_finished = true;
    m_changed.notify_all();
}

std::optional<FolderWatcher::Batch> FolderWatcher::next(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_lock);
    m_changed.wait_for(lock, timeout, [&] { return !m_batches.empty() || m_finished; });
    if (m_batches.empty()) return std::nullopt;
    Batch batch = std::move(m_batches.front());
    m_batches.pop_front();
    return batch;
}

bool FolderWatcher::finished() const
{
    std::lock_guard lock(m_lock);
    return m_finished && m_batches.empty();
}

void FolderWatcher::setDelivered(std::function<void()> delivered)
{
    m_delivered = std::move(delivered);
}

void FolderWatcher::setWatchFailure(WatchFailure failure)
{
    m_watchFailure = std::move(failure);
}

void FolderWatcher::feed(const QByteArray& events)
{
    {
        std::lock_guard lock(m_lock);
        m_fed += events;
    }
    if (m_started) wake();
}

void FolderWatcher::noteOwnWrites(const QStringList& paths)
{
    std::lock_guard lock(m_lock);
    for (const QString& path : paths) m_ownWrites.insert(path);
}

void FolderWatcher::setFilter(Filter filter)
{
    if (m_stopped) return;
    if (!m_started) {
        m_filter = std::move(filter);
        return;
    }
    {
        std::lock_guard lock(m_lock);
        m_nextFilter = std::move(filter);
    }
    // The watcher's thread puts it in place before it answers the flush.
    flush();
}

void FolderWatcher::refilter(Filter filter)
{
    m_filter = std::move(filter);
    QStringList dropped;
    for (auto it = m_watches.cbegin(); it != m_watches.cend(); ++it)
        if (it.key() != m_path && m_filter && !m_filter(it.key())) dropped.append(it.key());
    for (const QString& folder : std::as_const(dropped))
        if (m_watches.contains(folder)) dropTree(folder);
    addTree(m_path, false);
}

void FolderWatcher::run()
{
    using Clock = std::chrono::steady_clock;
    // A burst that has gone quiet for this long goes out without waiting out the latency: a
    // checkout or a sync is reported soon after its last write, while a stream of changes
    // that never pauses still comes at most once a latency.
    const auto quiet = m_latency / 6;
    // When the gathered events are due; none while nothing waits. (A flag beside a plain time
    // point: an optional here draws a false maybe-uninitialized warning from g++ 12.)
    bool waiting = false;
    Clock::time_point due{};
    Clock::time_point lastEvent{};
    while (true) {
        int timeout = -1;
        if (waiting) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
            timeout = int(std::max<qint64>(0, left.count()));
        }
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeout);
        if (ready < 0 && errno != EINTR) break;

        quint64 flushes = 0;
        bool quit = false;
        QByteArray fed;
        std::optional<Filter> filter;
        if (fds[1].revents & POLLIN) {
            char buffer[64];
            while (::read(m_wake[0], buffer, sizeof buffer) > 0) {
            }
        }
        {
            std::lock_guard lock(m_lock);
            flushes = m_flushRequests;
            quit = m_quit;
            fed = std::exchange(m_fed, {});
            filter = std::exchange(m_nextFilter, std::nullopt);
        }
        const quint64 recordedBefore = m_recorded;
        const bool wasEmpty = m_pending.isEmpty();
        handleEvents(fed.constData(), fed.size());
        if (!drain()) m_pending.needsFullScan = true;
        if (filter) refilter(std::move(*filter));

        const bool flushing = flushes > m_flushesDone || quit;
        const auto now = Clock::now();
        if (m_recorded != recordedBefore || (wasEmpty && !m_pending.isEmpty())) lastEvent = now;
        if (!m_pending.isEmpty()) {
            due = std::min(m_lastDelivery + m_latency, lastEvent + quiet);
            if (flushing || now >= due) {
                deliver();
                waiting = false;
            } else {
                waiting = true;
            }
        } else {
            waiting = false;
        }
        if (flushing) {
            std::lock_guard lock(m_lock);
            m_flushesDone = flushes;
            m_changed.notify_all();
        }
        if (quit) break;
    }
    std::lock_guard lock(m_lock);
    m_flushesDone = m_flushRequests;
    m_changed.notify_all();
}

bool FolderWatcher::drain()
{
    alignas(inotify_event) char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno == EAGAIN;
        }
        if (got == 0) return true;
        handleEvents(buffer, qsizetype(got));
    }
}

void FolderWatcher::handleEvents(const char* data, qsizetype size)
{
    for (qsizetype offset = 0; offset + qsizetype(sizeof(inotify_event)) <= size;) {
        inotify_event event{};
        std::memcpy(&event, data + offset, sizeof event);
        const char* name = data + offset + sizeof event;
        const qsizetype room =
            std::min<qsizetype>(event.len, size - offset - qsizetype(sizeof event));
        // The name is padded with NULs to its record's length.
        const QString decoded =
            room > 0 ? QFile::decodeName(QByteArray(name, qsizetype(::strnlen(name, size_t(room)))))
                     : QString();
        handle(event.wd, event.mask, decoded);
        offset += qsizetype(sizeof event) + qsizetype(event.len);
    }
}

void FolderWatcher::handle(int wd, quint32 mask, const QString& name)
{
    if (mask & IN_Q_OVERFLOW) {
        // Events were lost.
        m_pending.needsFullScan = true;
        m_pending.lastEventID = std::max(m_pending.lastEventID, nextID());
        return;
    }
    const auto found = m_folders.constFind(wd);
    if (found == m_folders.constEnd()) return;
    const QString folder = *found;
    const bool isRoot = folder == m_path;

    if (mask & IN_IGNORED) {
        m_folders.remove(wd);
        if (m_watches.value(folder, -1) == wd) m_watches.remove(folder);
        if (isRoot) {
            m_pending.needsFullScan = true;
            record(folder);
        }
        return;
    }
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
        // A folder inside is reported through its parent; the watched folder itself going
        // away means nothing it held can be trusted.
        if (isRoot) {
            m_pending.needsFullScan = true;
            record(folder);
        }
        return;
    }
    const QString path = name.isEmpty() ? folder : joined(folder, name);
    if (mask & IN_ISDIR) {
        if (mask & (IN_CREATE | IN_MOVED_TO)) addTree(path, true);
        if (mask & (IN_MOVED_FROM | IN_DELETE)) dropTree(path);
    }
    record(path);
}

void FolderWatcher::addTree(const QString& folder, bool report)
{
    if (folder != m_path && m_filter && !m_filter(folder)) return;
    if (!m_watches.contains(folder)) {
        int wd = -1;
        if (const int failure = m_watchFailure ? m_watchFailure(folder) : 0; failure != 0)
            errno = failure;
        else
            wd = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), kFolderMask);
        if (wd < 0) {
            // Gone already: its parent's event says so. Anything else (the watch limit, no
            // memory) leaves changes unseen.
            if (errno != ENOENT && errno != ENOTDIR) m_pending.needsFullScan = true;
            return;
        }
        // A folder moved back in may reuse a watch that still names its old path.
        if (const auto old = m_folders.constFind(wd); old != m_folders.constEnd())
            m_watches.remove(*old);
        m_folders.insert(wd, folder);
        m_watches.insert(folder, wd);
    }
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) m_pending.needsFullScan = true;
        return;
    }
    // Most folders of a notes tree hold files alone: their folders are known without listing
    // them. The watch is there already, so a folder made in one from now on is reported.
    if (!report) {
        struct stat info {};
        if (::fstat(fd, &info) == 0 && info.st_nlink == 2) {
            if (info.st_dev != m_countingDevice.first)
                m_countingDevice = {info.st_dev, countsSubfolders(fd)};
            if (m_countingDevice.second) {
                ::close(fd);
                return;
            }
        }
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        m_pending.needsFullScan = true;
        return;
    }
    QStringList folders;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        // Only folders are watched: a file's path is made only when it is to be reported, so
        // watching a tree of many files costs a listing, not a string per file.
        const bool mayBeFolder = entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN;
        if (!report && !mayBeFolder) continue;
        const QString path = joined(folder, QFile::decodeName(entry->d_name));
        if (report) record(path);
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder =
                ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder) folders.append(path);
    }
    ::closedir(dir);
    for (const QString& child : folders) addTree(child, report);
}

void FolderWatcher::dropTree(const QString& folder)
{
    QList<int> gone;
    for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it)
        if (isUnder(*it, folder)) gone.append(it.key());
    for (int wd : gone) {
        m_watches.remove(m_folders.take(wd));
        ::inotify_rm_watch(m_fd, wd);
    }
}

void FolderWatcher::record(const QString& path)
{
    ++m_recorded;
    m_pending.lastEventID = std::max(m_pending.lastEventID, nextID());
    bool own = false;
    {
        std::lock_guard lock(m_lock);
        own = m_ownWrites.contains(path);
    }
    (own ? m_pending.own : m_pending.other).insert(path);
}

void FolderWatcher::deliver()
{
    Batch batch;
    batch.paths = m_pending.own;
    batch.paths.unite(m_pending.other);
    batch.ownPaths = m_pending.own;
    batch.ownPaths.subtract(m_pending.other);
    batch.needsFullScan = m_pending.needsFullScan;
    batch.historyDone = m_pending.historyDone;
    batch.lastEventID = m_pending.lastEventID;
    m_pending = Pending();
    m_lastDelivery = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(m_lock);
        // A noted write is used up by the batch that reports it.
        for (const QString& path : batch.paths) m_ownWrites.remove(path);
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
    }
    if (m_delivered) m_delivered();
}

}  // namespace quorlen
