// Rows read the way a launch needs them: the item rows' payloads undecoded, for decoding on
// many threads, and the files' paths alone.
#include "Store/Row.h"
#include "Store/Store.h"

namespace quorlen {

namespace {

// One text column of the rows in turn, made into a string only when it differs from the
// previous row's: the rows of one file share their folder and path.
class SharedText {
public:
    std::expected<QString, DatabaseError> read(const Statement& statement, int column,
                                               const char* name)
    {
        const std::optional<QByteArrayView> bytes = statement.columnText(column);
        if (!bytes)
            return std::unexpected(DatabaseError::decoding(
                QStringLiteral("column %1 does not hold a text").arg(QLatin1String(name))));
        if (!m_read || *bytes != QByteArrayView(m_bytes)) {
            m_bytes = bytes->toByteArray();
            m_text = QString::fromUtf8(m_bytes);
            m_read = true;
        }
        return m_text;
    }

private:
    bool m_read = false;
    QByteArray m_bytes;
    QString m_text;
};

}  // namespace

Store::Result<std::vector<Store::ItemPayload>> Store::itemPayloads()
{
    return m_db->read([](Database& db) -> Result<std::vector<ItemPayload>> {
        auto statement = db.statement(QStringLiteral(
            "SELECT \"rootID\", \"path\", \"payload\" FROM \"item\" ORDER BY \"rootID\", "
            "\"path\", \"line\""));
        if (!statement) return std::unexpected(statement.error());
        std::vector<ItemPayload> rows;
        SharedText root;
        SharedText path;
        auto read = forEachRow(*statement, [&](const Row&) -> std::expected<void, DatabaseError> {
            auto rootID = root.read(*statement, 0, "rootID");
            if (!rootID) return std::unexpected(rootID.error());
            auto filePath = path.read(*statement, 1, "path");
            if (!filePath) return std::unexpected(filePath.error());
            rows.push_back({std::move(*rootID), std::move(*filePath), statement->column(2)});
            return {};
        });
        if (!read) return std::unexpected(read.error());
        return rows;
    });
}

Store::Result<QStringList> Store::filePaths(const QString& rootID)
{
    return m_db->read([&](Database& db) -> Result<QStringList> {
        auto statement = db.statement(
            QStringLiteral("SELECT \"path\" FROM \"file\" WHERE \"rootID\" = ? ORDER BY \"path\""));
        if (!statement) return std::unexpected(statement.error());
        if (auto bound = statement->bind({rootID}); !bound) return std::unexpected(bound.error());
        QStringList paths;
        auto read =
            forEachRow(*statement, [&](const Row& row) -> std::expected<void, DatabaseError> {
                auto path = row.text(u"path");
                if (!path) return std::unexpected(path.error());
                paths.append(std::move(*path));
                return {};
            });
        if (!read) return std::unexpected(read.error());
        return paths;
    });
}

}  // namespace quorlen
