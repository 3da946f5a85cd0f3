#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace quorlen {

// The per-site preview logs in one folder: one file per site, each run an entry that begins
// with a line feed and a header line starting with `HugoLog::mark`. A log past `HugoLog::limit`
// bytes is trimmed before a new entry goes in, and one run writes at most `HugoLog::runLimit`
// bytes of output. This is the logs' naming and text; writing the files is the caller's.
class HugoRunLog {
public:
    explicit HugoRunLog(QString folder);

    const QString& folder() const { return m_folder; }

    // The log file of a site, always directly inside the folder: the site's name with anything
    // but letters, digits, spaces, "-", "_" and "." replaced by "-", no leading ".", and ".log".
    QString path(QStringView site) const;

    // One entry: a line feed, the mark and the header made one line, a line feed, then the
    // output cut to `HugoLog::runLimit` bytes and ending in a line feed.
    static QByteArray entry(QStringView header, QByteArrayView output);

    // Whether a log of this many bytes is read and trimmed before the next entry.
    static bool needsTrimming(qint64 size);
    // What a log that needs trimming keeps; none when it is within the limit.
    static std::optional<QByteArray> trimmed(QByteArrayView log);

private:
    QString m_folder;
};

}  // namespace quorlen
