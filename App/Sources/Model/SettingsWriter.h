#pragma once

#include <QSettings>
#include <QString>

#include <functional>
#include <memory>

class QThread;

namespace quorlen {

// Saves settings files on a thread of its own, so that a change to a setting never waits for
// the disk on the thread that made it. A file opened through the writer is a `QSettings` like
// any other: it keeps what was set in memory, so a read after a write sees the written value
// at once, and every object open on the same file sees it too. Only the saving moves: the
// file's update, which `QSettings` runs after a change, runs on the writer's thread, one file
// after the other in the order asked, changes made while a save is waiting going out in one
// save. The save itself is `QSettings`' own: the file is replaced whole (a `QSaveFile`), so a
// reader never sees half a file.
//
// Closing a file (destroying its object) saves what is still pending before it returns, and
// `stop` does so for every file still open, so nothing set is lost at quit; both wait for the
// writer, which is bounded by the save under way.
class SettingsWriter {
public:
    SettingsWriter();
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // The writer of the application's settings files, stopped as the application ends.
    static SettingsWriter& shared();

    // The settings file at `path` in `format`, saved by this writer. Once the writer stopped,
    // the file is saved on the thread that uses it, as a plain `QSettings` is.
    std::unique_ptr<QSettings> open(const QString& path, QSettings::Format format);

    // Runs `job` on the writer's thread after the saves asked for before it.
    void post(std::function<void()> job);
    // The same, and once the writer stopped, at once on the calling thread; with `wait`, returns
    // once the job ran.
    void save(std::function<void()> job, bool wait);
    QThread* thread() const;

    // Saves what is pending, hands every open file back to the thread that opened it and ends
    // the writer's thread.
    void stop();

private:
    class Settings;
    struct State;
    std::shared_ptr<State> m_state;
};

}  // namespace quorlen
