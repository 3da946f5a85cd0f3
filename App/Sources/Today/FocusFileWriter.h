#pragma once

#include "Model/Clock.h"
#include "Model/FocusFile.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksHandle.h"
#include "TimerSource.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class IndexSnapshot;
class TasksState;

// Keeps focus.json in step with the focus on Today, for other tools to read. It works the
// focus out again a moment after anything the Today list is built from changes, and rewrites
// the file only when the focus differs from what the file already holds, so an unchanged
// focus keeps its file (and its "at") untouched across launches.
class FocusFileWriter final : public QObject {
    Q_OBJECT

public:
    struct Parts {
        QString url;  // the file's absolute path
        const Clock& clock;
        TimerSource& timers;
        // One line per failed write; empty: the app's log.
        std::function<void(const QString& line)> log = {};
    };

    // How long a burst of changes is let settle before the focus is worked out again.
    static constexpr std::chrono::milliseconds settle{250};

    explicit FocusFileWriter(Parts parts, QObject* parent = nullptr);
    // Waits for the read and the writes still on their way, so no write is lost at quit.
    ~FocusFileWriter() override;

    const QString& url() const { return m_url; }

    // The record last written, or found in the file at start.
    std::optional<FocusFile> written;

    // Reads the file off the interface thread and takes the record it holds as `written`; a
    // missing or unreadable file leaves it empty. The focus is not worked out until it is in.
    void seed();
    // Works the focus out now and follows the controller's changes from then on. The
    // controller must outlive the writer.
    void watch(TasksHandle tasks);
    // Writes one record in one step, off the interface thread and after every write asked for
    // before it, so the last one asked for is the one on disk. Once it is written it is
    // `written`; on failure logs one line and keeps `written` as it was, so the next change of
    // the focus tries again.
    void write(const FocusFile& record);
    // Whether no read or write of the file is on its way.
    bool idle() const { return !m_seeding && !m_sending; }
    // Waits until the read and the writes on their way are made (their answers come later, as
    // events). Only quitting waits, so that no write is lost.
    void finish();
    // The focus of Today's list, or none; unknown (an empty outer optional) while the library
    // has no snapshot.
    std::optional<std::optional<FocusFile::Focus>> current(const TasksState& tasks) const;

    // The published form of a focus item. `absolute` gives a watched file's or folder's
    // absolute path, or none when its watched folder cannot be resolved: then the record names
    // no file and no folder rather than a path that points nowhere.
    using Absolute = std::function<std::optional<QString>(const RootPath&)>;
    static FocusFile::Focus focusOf(const IndexedItem& item, const IndexSnapshot& snapshot,
                                    const Absolute& absolute);

    // Replaces the file's bytes through a temporary file in the same folder that is synced
    // before it takes the file's name, so a reader never sees half a record. It writes the
    // disk: the writer calls it only off the interface thread.
    static std::expected<void, QString> replace(const QString& path, const QByteArray& bytes);

private:
    void run(const TasksState& tasks);
    void changed(const TasksState& tasks);

    void wrote(qint64 sent, const FocusFile& record, const std::expected<void, QString>& done);

    QString m_url;
    const Clock& m_clock;
    TimerSource& m_timers;
    std::function<void(const QString&)> m_log;
    bool m_watching = false;
    bool m_running = false;
    bool m_armed = false;
    std::unique_ptr<TimerSource::Pending> m_pending;
    // The re-run that has fired, kept until the next one fires so it is never dropped while
    // its own action runs.
    std::unique_ptr<TimerSource::Pending> m_fired;
    // One thread for the file's read and writes, which it makes one after another in the
    // order they were asked for.
    QThreadPool m_disk;
    bool m_seeding = false;
    // The controller whose focus is worked out once the seed is in.
    const TasksState* m_afterSeed = nullptr;
    // The latest record handed to the disk, until its answer is in, and the writes handed.
    std::optional<FocusFile> m_sending;
    qint64 m_sent = 0;
};

}  // namespace quorlen
