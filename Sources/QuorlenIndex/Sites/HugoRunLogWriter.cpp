/*
 * Adds a run's entry to a site's log, making the folder first and cutting an overgrown log before
 * the new entry goes in. The first step that fails ends the call with its message.
 */
#include "Sites/HugoRunLogWriter.h"

#include "LocalFiles.h"

namespace quorlen {

HugoRunLogWriter::HugoRunLogWriter(QString folder) : m_log(std::move(folder)) {}

std::expected<QString, QString> HugoRunLogWriter::append(QStringView site, QStringView header,
                                                         QByteArrayView output) const
{
    if (!LocalFiles::makeFolder(m_log.folder()))
        return std::unexpected(QStringLiteral("Couldn't make the log folder ") + m_log.folder());
    const QString file = m_log.path(site);
    // A log whose size can't be had, such as one not yet written, skips trimming and goes straight
    // to the append.
    if (const std::optional<qint64> size = LocalFiles::size(file);
        size && HugoRunLog::needsTrimming(*size)) {
        const auto data = LocalFiles::read(file);
        if (!data) return std::unexpected(QStringLiteral("Couldn't read the log: ") + data.error());
        // When `trimmed` returns none, the file stays as it is.
        if (const std::optional<QByteArray> kept = HugoRunLog::trimmed(*data)) {
            if (const auto replaced = LocalFiles::replace(file, *kept); !replaced)
                return std::unexpected(QStringLiteral("Couldn't trim the log: ") +
                                       replaced.error());
        }
    }
    if (const auto written = LocalFiles::append(file, HugoRunLog::entry(header, output)); !written)
        return std::unexpected(QStringLiteral("Couldn't write the log: ") + written.error());
    return file;
}

}  // namespace quorlen
