/*
 * Puts how a process ended into words and cuts an oversized log down to its newest part.
 */
#include "Sites/HugoLog.h"

#include <cstring>

namespace quorlen {

QString HugoLog::ending(qint32 status, bool signalled)
{
    if (!signalled) return QStringLiteral("exited with status %1").arg(status);
    const char* description = ::strsignal(status);
    const QString text =
        description ? QString::fromLocal8Bit(description) : QStringLiteral("unknown");
    return QStringLiteral("ended on signal %1 (%2)").arg(status).arg(text);
}

std::optional<QByteArray> HugoLog::trimmed(QByteArrayView data, qsizetype limit)
{
    if (data.size() <= limit) return std::nullopt;
    // With a limit of 1000 and 1500 bytes of data, cut is 1000, so at most the last 500 bytes stay
    // behind the note.
    const qsizetype cut = data.size() - limit / 2;
    qsizetype from = cut;
    const qsizetype entry = data.indexOf(QByteArrayView("\n=== "), cut);
    if (entry >= 0) {
        // Steps over the newline that the search matched, so the kept text begins at the mark.
        from = entry + 1;
    } else {
        const qsizetype newline = data.indexOf('\n', cut);
        if (newline >= 0) from = newline + 1;
    }
    QByteArray result("(Older entries were trimmed.)\n");
    result += data.sliced(from);
    return result;
}

}  // namespace quorlen
