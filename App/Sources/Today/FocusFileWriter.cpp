#include "Today/FocusFileWriter.h"

#include "LocalFiles.h"
#include "Model/Disk.h"
#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/SearchQuery.h"
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "Tasks/TasksState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(lcFocusFile, "quorlen.today.focusfile")

QString describe(const QString& doing, const QString& path, int error)
{
    return u"Couldn't %1 %2: %3"_s.arg(doing, path, QString::fromLocal8Bit(std::strerror(error)));
}

// The words of a task's text without its tags, single-spaced.
QString untaggedTitle(const QString& text)
{
    QStringList words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        if (!word.startsWith(u'#')) words << word;
    return words.join(u' ');
}

}  // namespace

FocusFileWriter::FocusFileWriter(Parts parts, QObject* parent)
    : QObject(parent),
      m_url(std::move(parts.url)),
      m_clock(parts.clock),
      m_timers(parts.timers),
      m_log(std::move(parts.log))
{
    if (!m_log) m_log = [](const QString& line) { qCWarning(lcFocusFile).noquote() << line; };
    m_disk.setMaxThreadCount(1);
}

FocusFileWriter::~FocusFileWriter()
{
    finish();
}

void FocusFileWriter::finish()
{
    m_disk.waitForDone();
}

void FocusFileWriter::seed()
{
    m_seeding = true;
    OffThread::then(
        this, [path = m_url] { return Disk::read(path); },
        [this](const std::optional<QByteArray>& bytes) {
            m_seeding = false;
            // A write answered before the seed would be newer than what the file held.
            if (bytes && !written)
                if (auto record = FocusFile::decoded(*bytes)) written = std::move(*record);
            if (const TasksState* tasks = std::exchange(m_afterSeed, nullptr)) run(*tasks);
        },
        &m_disk);
}

void FocusFileWriter::watch(TasksHandle handle)
{
    const TasksState& tasks = handle.state();
    if (!m_watching) {
        m_watching = true;
        connect(&tasks.library(), &Library::snapshotChanged, this,
                [this, &tasks] { changed(tasks); });
        connect(&tasks, &TasksState::listInputsChanged, this, [this, &tasks] { changed(tasks); });
    }
    run(tasks);
}

void FocusFileWriter::changed(const TasksState& tasks)
{
    // Changes made while the focus is being worked out are that work's own; changes while a
    // re-run waits fold into it.
    if (m_running || m_armed) return;
    m_armed = true;
    m_pending = m_timers.after(settle, [this, &tasks] {
        m_fired = std::move(m_pending);
        m_armed = false;
        run(tasks);
    });
}

void FocusFileWriter::run(const TasksState& tasks)
{
    // What the file holds is compared with first: until it is read, the focus waits.
    if (m_seeding) {
        m_afterSeed = &tasks;
        return;
    }
    m_running = true;
    const auto value = current(tasks);
    m_running = false;
    if (!value) return;
    // A write on its way is what the file will hold.
    const std::optional<FocusFile>& last = m_sending ? m_sending : written;
    if (last && last->focus == *value) return;
    write(FocusFile(m_clock.now(), *value));
}

std::optional<std::optional<FocusFile::Focus>> FocusFileWriter::current(
    const TasksState& tasks) const
{
    const Library& library = tasks.library();
    const auto snapshot = library.snapshot();
    if (!snapshot) return std::nullopt;
    // A side look: it reads the Today build the panel keeps and changes nothing of the
    // controller's (no arrivals noted, no timers armed, no prompts saved).
    const auto list = tasks.list(TaskList::Scope::today(), true, false, SearchQuery(), std::nullopt,
                                 std::nullopt, std::nullopt, true, m_clock.now());
    // No list yet (its build is on its way): the file is left as it is until it comes.
    if (!list) return std::nullopt;
    if (!list->focus) return std::optional<FocusFile::Focus>();
    const Absolute absolute = [&library](const RootPath& place) -> std::optional<QString> {
        const auto folder = library.url(place.root);
        if (!folder || !folder->isLocalFile()) return std::nullopt;
        const QString base = QDir::cleanPath(folder->toLocalFile());
        if (place.path.isEmpty()) return base;
        const QString joined = QDir::cleanPath(base + u'/' + place.path);
        // A path that climbs out of its watched folder names nothing in it.
        if (!joined.startsWith(base == u"/"_s ? base : base + u'/')) return std::nullopt;
        return joined;
    };
    return std::optional<FocusFile::Focus>(focusOf(*list->focus, *snapshot, absolute));
}

FocusFile::Focus FocusFileWriter::focusOf(const IndexedItem& item, const IndexSnapshot& snapshot,
                                          const Absolute& absolute)
{
    const auto& facts = item.fileFocus;
    FocusFile::Focus focus(facts ? facts->title : untaggedTitle(item.item.displayText()));

    std::optional<RootPath> place;
    if (facts && facts->nextFile)
        place = *facts->nextFile;
    else if (!item.root.isEmpty())
        place = RootPath{item.root, item.item.path};
    // A project kept as the focus with no next task names its folder, not a file.
    if (place && facts && item.project && *place == *item.project) place.reset();
    if (place) focus.file = absolute(*place);

    if (item.project) {
        if (const auto project = snapshot.project(*item.project))
            focus.project = project->project.name;
        focus.folder = absolute(*item.project);
    }

    if (focus.file) {
        if (!facts)
            focus.line = qint64(item.item.line) + 1;
        else if (facts->nextLine)
            focus.line = *facts->nextLine;
    }
    return focus;
}

void FocusFileWriter::write(const FocusFile& record)
{
    const auto bytes = record.encoded();
    if (!bytes) {
        m_log(u"Focus file: "_s + bytes.error());
        return;
    }
    const qint64 sent = ++m_sent;
    m_sending = record;
    OffThread::then(
        this,
        [path = m_url, bytes = *bytes]() -> std::expected<void, QString> {
            const QString folder = QFileInfo(path).absolutePath();
            Disk::writing(folder);
            if (const auto made = LocalFiles::makeFolder(folder); !made)
                return std::unexpected(made.error());
            return replace(path, bytes);
        },
        [this, sent, record](const std::expected<void, QString>& done) {
            wrote(sent, record, done);
        },
        &m_disk);
}

void FocusFileWriter::wrote(qint64 sent, const FocusFile& record,
                            const std::expected<void, QString>& done)
{
    // Answers come in the order the writes were asked for.
    if (sent == m_sent) m_sending.reset();
    if (!done) {
        m_log(u"Focus file: "_s + done.error());
        return;
    }
    written = record;
}

std::expected<void, QString> FocusFileWriter::replace(const QString& path, const QByteArray& bytes)
{
    Disk::writing(path);
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    QByteArray temporary = QFile::encodeName(folder + u"/."_s + info.fileName() + u".XXXXXX"_s);
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::unexpected(describe(u"write in"_s, folder, errno));
    const auto abandon = [&](const QString& doing, int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return std::unexpected(describe(doing, path, error));
    };
    // Other tools read the file; mkstemp makes it private to its owner.
    if (::fchmod(fd, 0644) != 0) return abandon(u"write"_s, errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return abandon(u"write"_s, errno);
        }
        done += wrote;
    }
    if (::fsync(fd) != 0) return abandon(u"write"_s, errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return std::unexpected(describe(u"write"_s, path, error));
    }
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return std::unexpected(describe(u"write"_s, path, error));
    }
    // The new name itself survives a power loss once its folder is synced.
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

}  // namespace quorlen
