#pragma once

#include "Model/Clock.h"
#include "Model/FocusFile.h"
#include "Paths/RootPath.h"
#include "Snapshot/IndexedItem.h"
#include "TimerSource.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class IndexSnapshot;
class TasksController;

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
    ~FocusFileWriter() override;

    const QString& url() const { return m_url; }

    // The record last written, or found in the file at start.
    std::optional<FocusFile> written;

    // Takes the record the file on disk holds as `written`; a missing or unreadable file
    // leaves it empty.
    void seed();
    // Works the focus out now and follows the controller's changes from then on. The
    // controller must outlive the writer.
    void watch(TasksController& tasks);
    // Writes one record in one step; on failure logs one line and keeps `written` as it was,
    // so the next change of the focus tries again.
    bool write(const FocusFile& record);
    // The focus of Today's list, or none; unknown (an empty outer optional) while the library
    // has no snapshot.
    std::optional<std::optional<FocusFile::Focus>> current(TasksController& tasks) const;

    // The published form of a focus item. `absolute` gives a watched file's or folder's
    // absolute path, or none when its watched folder cannot be resolved: then the record names
    // no file and no folder rather than a path that points nowhere.
    using Absolute = std::function<std::optional<QString>(const RootPath&)>;
    static FocusFile::Focus focusOf(const IndexedItem& item, const IndexSnapshot& snapshot,
                                    const Absolute& absolute);

    // Replaces the file's bytes through a temporary file in the same folder that is synced
    // before it takes the file's name, so a reader never sees half a record.
    static std::expected<void, QString> replace(const QString& path, const QByteArray& bytes);

private:
    void run(TasksController& tasks);
    void changed(TasksController& tasks);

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
};

}  // namespace quorlen
