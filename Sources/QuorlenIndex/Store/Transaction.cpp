#include "Store/Transaction.h"

#include "Store/IndexLog.h"

namespace quorlen {

Transaction::~Transaction()
{
    end();
}

std::expected<void, DatabaseError> Transaction::begin(Mode mode)
{
    if (auto begun =
            m_db.execute(mode == Mode::read ? QStringLiteral("BEGIN DEFERRED TRANSACTION")
                                            : QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
        !begun)
        return begun;
    m_open = true;
    m_wasReadOnly = m_db.isReadOnly();
    if (mode == Mode::read) m_db.setReadOnly(true);
    return {};
}

std::expected<void, DatabaseError> Transaction::commit()
{
    m_db.setReadOnly(m_wasReadOnly);
    auto committed = m_db.execute(QStringLiteral("COMMIT TRANSACTION"));
    if (!committed) {
        end();
        return committed;
    }
    m_open = false;
    return {};
}

// Rolls back what is still open. Errors cannot reach a caller from here (this also runs while
// an exception unwinds), so they are logged.
void Transaction::end()
{
    if (!m_open) return;
    m_open = false;
    m_db.setReadOnly(m_wasReadOnly);
    if (!m_db.inTransaction()) return;
    if (auto rolledBack = m_db.execute(QStringLiteral("ROLLBACK TRANSACTION")); !rolledBack)
        qCWarning(lcIndex) << "Couldn't roll back:" << rolledBack.error().description();
}

}  // namespace quorlen
