/*
 * Binds a journal step to the "journal" table and converts its state between enum and text. The
 * state column goes through StateColumn, which calls toRaw() when a row is written and fromRaw()
 * when it is read. Both use one array of names whose order must match the enum.
 */
#include "Store/JournalRecord.h"

#include "Store/ValueStorage.h"

namespace quorlen {

namespace {

// A state is stored by its name; a name of no state does not read.
struct StateColumn {
    using Value = JournalRecord::State;

    static std::expected<SqlValue, DatabaseError> encode(JournalRecord::State state)
    {
        return SqlValue(JournalRecord::toRaw(state));
    }

    // Fails in two ways: an error from reading the text is passed on as it is, and a text that
    // fromRaw() does not know becomes a decoding error quoting it, so no state is assumed in its
    // place.
    static std::expected<JournalRecord::State, DatabaseError> decode(const Row& row,
                                                                     QStringView column)
    {
        auto text = row.text(column);
        if (!text) return std::unexpected(text.error());
        if (auto state = JournalRecord::fromRaw(*text)) return *state;
        return std::unexpected(
            DatabaseError::decoding(QStringLiteral("journal state %1 names no case").arg(*text)));
    }
};

}  // namespace

const QString JournalRecord::tableName = QStringLiteral("journal");

const RecordColumns<JournalRecord>& JournalRecord::columnTable()
{
    static const RecordColumns<JournalRecord> table = {
        column<&JournalRecord::id>(u"id", ColumnRole::key),
        column<&JournalRecord::change>(u"change"),
        column<&JournalRecord::label>(u"label"),
        column<&JournalRecord::rootID>(u"rootID"),
        column<&JournalRecord::path>(u"path"),
        column<&JournalRecord::original>(u"original"),
        column<&JournalRecord::originalHash>(u"originalHash"),
        column<&JournalRecord::written>(u"written"),
        column<&JournalRecord::writtenHash>(u"writtenHash"),
        column<&JournalRecord::removesFile>(u"removesFile"),
        column<&JournalRecord::createdFolders>(u"createdFolders"),
        column<&JournalRecord::undoOf>(u"undoOf"),
        column<&JournalRecord::state, StateColumn>(u"state"),
        column<&JournalRecord::createdAt>(u"createdAt"),
    };
    return table;
}

namespace {

// Indexed by the enum's value: interrupted is 4, and so is its name here. A new state needs its
// name at the same position. Renaming an entry makes rows stored under the old name fail to
// decode.
const QString stateNames[] = {
    QStringLiteral("pending"),   QStringLiteral("written"),     QStringLiteral("undone"),
    QStringLiteral("abandoned"), QStringLiteral("interrupted"), QStringLiteral("kept"),
    QStringLiteral("restored"),
};

}  // namespace

QString JournalRecord::toRaw(State state)
{
    // The index is not checked, so the state must be one of the enum's named values.
    return stateNames[static_cast<int>(state)];
}

// Compares exactly, case included: "kept" is found at 5 and gives State::kept, while "Kept" or an
// empty text gives nullopt.
std::optional<JournalRecord::State> JournalRecord::fromRaw(QStringView raw)
{
    for (int i = 0; i < int(std::size(stateNames)); ++i) {
        if (stateNames[i] == raw) return static_cast<State>(i);
    }
    return std::nullopt;
}

}  // namespace quorlen
