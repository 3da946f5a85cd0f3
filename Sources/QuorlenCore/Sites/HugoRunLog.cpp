/*
 * Names each site's preview log and builds its text, leaving the reading and writing of files to
 * the caller. The folder is the one piece of state; entry() and the trimming functions are static
 * and take their mark and byte limits from HugoLog.
 */
#include "Sites/HugoRunLog.h"

#include "Sites/HugoLog.h"
#include "Text/Unicode.h"

#include <QDir>

namespace quorlen {

namespace {

// A path separator becomes "-", so the name can't lead out of the folder: "../x" turns into
// "..-x", loses its dots and ends as "-x.log".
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

QByteArray HugoRunLog::entry(QStringView header, QByteArrayView output)
{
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
    // Empty output adds nothing here, as the header's own line feed already ends the entry.
    if (!entry.endsWith('\n')) entry += '\n';
    return entry;
}

bool HugoRunLog::needsTrimming(qint64 size)
{
    return size > HugoLog::limit;
}

std::optional<QByteArray> HugoRunLog::trimmed(QByteArrayView log)
{
    return HugoLog::trimmed(log, HugoLog::limit);
}

}  // namespace quorlen
