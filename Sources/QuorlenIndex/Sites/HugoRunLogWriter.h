#pragma once

#include "Sites/HugoRunLog.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <expected>

namespace quorlen {

// Writes the per-site preview logs of one folder on disk: makes the folder, trims a log that
// has grown past its limit, and appends each run's entry.
class HugoRunLogWriter {
public:
    explicit HugoRunLogWriter(QString folder);

    // The log file of a site (see `HugoRunLog::path`).
    QString path(QStringView site) const { return m_log.path(site); }

    // Appends one entry; the log's path, or the system's description of what failed.
    std::expected<QString, QString> append(QStringView site, QStringView header,
                                           QByteArrayView output) const;

private:
    HugoRunLog m_log;
};

}  // namespace quorlen
