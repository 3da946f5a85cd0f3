#include "Shell/SingleCopyReader.h"

namespace quorlen {

SingleCopyReader::State SingleCopyReader::add(QByteArrayView bytes)
{
    if (m_state != State::reading) return m_state;
    m_bytes.append(bytes);
    // Checked first, as `SingleCopy::decode` does: a piece that overruns the cap is refused
    // even when the end lies inside it.
    if (m_bytes.size() > m_cap) {
        m_state = State::tooLong;
        return m_state;
    }
    // The request ends at an empty line: a line feed first of all, or two in a row. The last
    // byte searched before may be the first of the two.
    for (qsizetype i = m_searched; i < m_bytes.size(); ++i) {
        ++m_looked;
        if (m_bytes[i] != '\n') continue;
        if (i == 0 || m_bytes[i - 1] == '\n') {
            m_state = State::complete;
            return m_state;
        }
    }
    m_searched = m_bytes.size();
    return m_state;
}

}  // namespace quorlen
