#include "Model/HaystackMaker.h"

#include "Text/Unicode.h"

namespace quorlen {

namespace {

// The bytes `SearchQuery::haystack(fields)` keeps, appended to `out`: the UTF-8 of texts
// joined by U+0000 is their UTF-8 joined by a zero byte.
void append(QByteArray& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '\0';
        out += Unicode::nfc(SearchQuery::fold(fields[i])).toUtf8();
    }
}

}  // namespace

QByteArray HaystackMaker::shared(const QStringList& fields)
{
    QByteArray bytes;
    append(bytes, fields);
    return bytes;
}

SearchQuery::Haystack HaystackMaker::make(const QStringList& own, const QByteArray& shared)
{
    m_scratch.resize(0);
    append(m_scratch, own);
    if (!own.isEmpty()) m_scratch += '\0';
    m_scratch += shared;
    return SearchQuery::Haystack{m_blocks.add(m_scratch.constData(), m_scratch.size())};
}

}  // namespace quorlen
