#pragma once

#include "Store/DatabaseError.h"
#include "Store/Statement.h"

#include <QByteArray>

#include <expected>
#include <utility>
#include <vector>

namespace quorlen {

// How many rows a batch's statement inserts at once.
inline constexpr int rowBatchRows = 32;

// Rows of one table inserted many to a statement, in the order they were added. One step then
// inserts `rowsPerStatement` rows: the table's cursors are opened once for all of them, and the
// program's setting up and ending are paid once, where a step of its own for each row paid them
// all again. Each row is inserted as its own statement would insert it (OR IGNORE skips the
// rows it would have skipped, the later of two equal keys among them), so what is written is
// the same.
//
// `bind(row, statement, first, utf8)` binds a row's values to the parameters `first`,
// `first` + 1 ...; the UTF-8 it converts for them goes into `utf8`, kept until the statement
// has run. What the rows point at must stay unchanged until they are inserted: by `add` once
// a statement's worth waits, or by `flush`.
template <class Row>
class RowBatch {
public:
    using Bind = std::expected<void, DatabaseError> (*)(const Row& row, Statement& statement,
                                                        int first, std::vector<QByteArray>& utf8);
    static constexpr int rowsPerStatement = rowBatchRows;

    // `one` inserts a row, `many` `rowsPerStatement` rows.
    RowBatch(Statement one, Statement many, int columns, Bind bind)
        : m_one(std::move(one)), m_many(std::move(many)), m_columns(columns), m_bind(bind)
    {
        m_pending.reserve(rowsPerStatement);
    }

    std::expected<void, DatabaseError> add(Row row)
    {
        m_pending.push_back(std::move(row));
        if (int(m_pending.size()) < rowsPerStatement) return {};
        return run(m_many, 0, m_pending.size());
    }

    // Inserts every row still waiting, each on its own.
    std::expected<void, DatabaseError> flush()
    {
        const size_t waiting = m_pending.size();
        for (size_t at = 0; at < waiting; ++at) {
            if (auto ran = run(m_one, at, at + 1); !ran) {
                m_pending.clear();
                return ran;
            }
        }
        m_pending.clear();
        return {};
    }

    // The statement of one row, for a row written straight away: only once none waits, so the
    // rows reach the table in order.
    Statement& single() { return m_one; }

private:
    // Binds the rows [from, to) to `statement` and runs it; `add` lets go of every waiting row.
    std::expected<void, DatabaseError> run(Statement& statement, size_t from, size_t to)
    {
        m_utf8.clear();
        std::expected<void, DatabaseError> done;
        for (size_t at = from; at < to && done; ++at)
            done = m_bind(m_pending[at], statement, 1 + int(at - from) * m_columns, m_utf8);
        if (done) done = statement.run();
        statement.reset();
        if (&statement == &m_many) m_pending.clear();
        return done;
    }

    Statement m_one;
    Statement m_many;
    int m_columns;
    Bind m_bind;
    std::vector<Row> m_pending;
    std::vector<QByteArray> m_utf8;
};

}  // namespace quorlen
