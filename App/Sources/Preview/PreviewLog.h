#pragma once

#include "Model/Clock.h"

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <mutex>

namespace quorlen {

// One site's preview log file. Every write to any preview log goes through one process-wide
// lock, so notes from the interface thread and output from the pipe readers never interleave
// inside a line.
class PreviewLog {
public:
    PreviewLog(QString path, const Clock& clock);

    // "Preview " + the site's name with "/" and ":" made "-" + ".log".
    static QString fileName(QStringView site);
    // The lock every preview-log write holds.
    static std::mutex& lock();

    const QString& path() const { return m_path; }

    // Trims a log past its limit, then writes an entry's mark line.
    void begin(QStringView title, QStringView folder);
    // A note of one or more lines (split at line feeds), stamped with the time.
    void note(QStringView text);
    void note(const QStringList& lines);
    // Raw server output, appended as it came.
    void write(QByteArrayView bytes);
    // The same while the caller already holds `lock()`.
    void writeLocked(QByteArrayView bytes);
    void noteLocked(const QStringList& lines);

    // "2026-03-07T14:05:09+0100" for the moment in local time.
    static QString timestamp(const QDateTime& moment);
    // "[hh:mm:ss] first" and two spaces before each further line, each ending in a line feed.
    static QByteArray noteText(const QStringList& lines, QStringView time);

private:
    void append(QByteArrayView bytes);

    QString m_path;
    const Clock& m_clock;
    // Open for appending from the first write on, so a run's many small chunks cost one write
    // each; reopened after a trim replaced the file.
    std::unique_ptr<QFile> m_file;
};

}  // namespace quorlen
