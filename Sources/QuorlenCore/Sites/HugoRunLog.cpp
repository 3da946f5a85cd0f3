#include "Sites/HugoRunLog.h"

#include "Sites/HugoLog.h"
#include "Text/Unicode.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quorlen {

namespace {

QString fileName(QStringView site)
{
    QString name;
    for (const Unicode::Scalar& s : Unicode::scalars(site)) {
        const bool kept = Unicode::isAlphabetic(s.value) || Unicode::hasNumericType(s.value) ||
                          s.value == U' ' || s.value == U'-' || s.value == U'_' || s.value == U'.';
        name += kept ? site.mid(s.offset, s.width).toString() : QStringLiteral("-");
    }
    while (name.startsWith(u'.')) name.remove(0, 1);
    if (name.trimmed().isEmpty()) name = QStringLiteral("site");
    return name + QStringLiteral(".log");
}

}  // namespace

HugoRunLog::HugoRunLog(QString folder) : m_folder(std::move(folder)) {}

QString HugoRunLog::path(QStringView site) const
{
    return QDir(m_folder).filePath(fileName(site));
}

std::expected<QString, QString> HugoRunLog::append(QStringView site, QStringView header,
                                                   QByteArrayView output) const
{
    if (!QDir().mkpath(m_folder))
        return std::unexpected(QStringLiteral("Couldn't make the log folder ") + m_folder);
    const QString file = path(site);
    QFile log(file);
    if (log.exists() && log.size() > HugoLog::limit) {
        if (!log.open(QIODevice::ReadOnly))
            return std::unexpected(QStringLiteral("Couldn't read the log: ") + log.errorString());
        const QByteArray data = log.readAll();
        log.close();
        if (const std::optional<QByteArray> kept = HugoLog::trimmed(data, HugoLog::limit)) {
            QSaveFile trimmed(file);
            if (!trimmed.open(QIODevice::WriteOnly) || trimmed.write(*kept) != kept->size() ||
                !trimmed.commit())
                return std::unexpected(QStringLiteral("Couldn't trim the log: ") +
                                       trimmed.errorString());
        }
    }
    QByteArray entry("\n");
    entry += HugoLog::mark;
    // The header stays one line, so every entry still begins with its mark.
    QString oneLine = header.toString();
    for (QChar& c : oneLine)
        if (c == u'\n' || c == u'\r' || c == QChar(0x85) || c == QChar(0x2028) ||
            c == QChar(0x2029))
            c = u' ';
    entry += oneLine.toUtf8();
    entry += '\n';
    entry += output.first(std::min(output.size(), HugoLog::runLimit));
    if (!entry.endsWith('\n')) entry += '\n';
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append) || log.write(entry) != entry.size())
        return std::unexpected(QStringLiteral("Couldn't write the log: ") + log.errorString());
    return file;
}

}  // namespace quorlen
