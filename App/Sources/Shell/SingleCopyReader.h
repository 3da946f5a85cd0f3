#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace quorlen {

// Gathers one single-copy request as its bytes arrive, in pieces of any size. Each byte is
// looked at once on its way to the request's end (the empty line), so a request sent a byte at
// a time costs time in proportion to its length up to the cap, not to its square.
class SingleCopyReader {
public:
    enum class State {
        reading,   // the end has not come yet
        complete,  // `request()` holds the bytes up to and with the empty line
        tooLong,   // more than `cap` bytes came before the end: not a request of ours
    };

    explicit SingleCopyReader(qsizetype cap) : m_cap(cap) {}

    // Adds the bytes that came; once complete or too long, later bytes are ignored.
    State add(QByteArrayView bytes);
    State state() const { return m_state; }
    // Everything received, for `SingleCopy::decode`.
    const QByteArray& request() const { return m_bytes; }
    // How many bytes the search for the end has looked at.
    qsizetype looked() const { return m_looked; }

private:
    qsizetype m_cap;
    QByteArray m_bytes;
    qsizetype m_searched = 0;  // bytes before this cannot start the end
    qsizetype m_looked = 0;
    State m_state = State::reading;
};

}  // namespace quorlen
