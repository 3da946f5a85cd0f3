#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace quorlen {

// The text rules of the per-site preview logs.
namespace HugoLog {

// Begins the header line of every entry.
inline constexpr char mark[] = "=== ";
// A log larger than this many bytes is trimmed before a new entry is written.
inline constexpr qsizetype limit = 1'000'000;
// The most output one run writes into its log.
inline constexpr qsizetype runLimit = 1'000'000;

// "ended on signal n (description)" or "exited with status n".
QString ending(qint32 status, bool signalled);

// The log cut to its newest half-limit of bytes, from an entry's start where one falls there,
// behind a note that older entries went; none when the data is within `limit`.
std::optional<QByteArray> trimmed(QByteArrayView data, qsizetype limit);

}  // namespace HugoLog
}  // namespace quorlen
