#include "Model/HaystackMaker.h"

namespace quorlen {

QByteArray HaystackMaker::prepared(const QStringList& fields)
{
    m_scratch.resize(0);
    SearchQuery::appendHaystack(m_scratch, fields);
    return m_blocks.add(m_scratch.constData(), m_scratch.size());
}

QByteArray HaystackMaker::shared(const QStringList& fields)
{
    return prepared(fields);
}

SearchQuery::Haystack HaystackMaker::make(const QStringList& own, const QByteArray& shared)
{
    return SearchQuery::Haystack{prepared(own), shared};
}

}  // namespace quorlen
