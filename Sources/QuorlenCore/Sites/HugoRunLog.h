#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <expected>

namespace quorlen {

// The per-site preview logs in one folder: one file per site, each run an entry that begins
// with a line feed and a header line starting with `HugoLog::mark`. A log past `HugoLog::limit`
// bytes is trimmed before a new entry goes in, and one run writes at most `HugoLog::runLimit`
// bytes of output.
class HugoRunLog {
public:
    explicit HugoRunLog(QString folder);

    // The log file of a site, always directly inside the folder: the site's name with anything
    // but letters, digits, spaces, "-", "_" and "." replaced by "-", no leading ".", and ".log".
    QString path(QStringView site) const;

    // Appends one entry; the log's path, or the system's description of what failed.
    std::expected<QString, QString> append(QStringView site, QStringView header,
                                           QByteArrayView output) const;

private:
    QString m_folder;
};

}  // namespace quorlen
