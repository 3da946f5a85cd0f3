#include "Store/PreparedItemRows.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorlen;

// Packed rows read back as they were given, whichever kind of value a column holds, whether a
// text repeats the row above's or not, with or without a done key; a row read alone, only its
// keys or only its values agree with the row read whole. The first row takes all the room a row
// of its values can take: every number its longest and every text three bytes a unit.
TEST(PreparedItemRows, RowsReadBackAsTheyWereAppended)
{
    const QString folder = QStringLiteral("r");
    const QString path = QStringLiteral("notes/TODO.md");
    const QString longText(300, u'x');
    const QString wide(40, QChar(0x4E2D));
    const qint64 longest = std::numeric_limits<qint64>::min();
    const std::vector<PreparedItemRow> rows = {
        {SqlValues(40, longest), wide, wide},
        {{nullptr, folder, path, qint64(0), QStringLiteral("todo"), QByteArray("\x01\x02", 2)},
         std::nullopt,
         QStringLiteral("Week\x1Fwrite the report")},
        {{nullptr, folder, path, qint64(-7), QStringLiteral("todo"), QByteArray()},
         QStringLiteral("{\"path\":\"notes/TODO.md\"}"),
         QStringLiteral("Week\x1Fwrite the report")},
        {{nullptr, folder, path, std::numeric_limits<qint64>::min(), QStringLiteral("idea"),
          QByteArray(1000, '\xff')},
         std::nullopt,
         longText},
        {{nullptr, folder, path, std::numeric_limits<qint64>::max(), 2.5,
          QStringLiteral("\u0437\u0430\u043c\u0435\u0442\u043a\u0430 \U0001F600"), QString()},
         std::nullopt,
         QString()},
        {{qint64(3)}, longText, longText},
        {{}, std::nullopt, QStringLiteral("Week\x1Fwrite the report")},
    };
    PreparedItemRows packed;
    for (const PreparedItemRow& row : rows) packed.append(row);
    packed.squeeze();

    ASSERT_EQ(packed.size(), rows.size());
    size_t i = 0;
    for (const PreparedItemRow& row : packed) {
        SCOPED_TRACE(i);
        const PreparedItemRow& given = rows[i];
        EXPECT_EQ(row.values, given.values);
        EXPECT_EQ(row.doneKey, given.doneKey);
        EXPECT_EQ(row.seenKey, given.seenKey);
        EXPECT_EQ(packed.values(i), given.values);
        EXPECT_EQ(packed.keys(i).doneKey, given.doneKey);
        EXPECT_EQ(packed.keys(i).seenKey, given.seenKey);
        ++i;
    }
    EXPECT_EQ(i, rows.size());
    EXPECT_TRUE(PreparedItemRows().empty());
}

// Rows well past the size from which blocks are compressed (megabytes of rows, texts that do not
// repeat, a few rows bigger than a block) read back exactly: in order, whole and through their
// keys and values as a write's passes read them, and at random, where each read may need another
// block unpacked. A copy reads the same rows.
TEST(PreparedItemRows, ManyRowsReadBackInOrderAndAtRandom)
{
    const QString folder = QStringLiteral("r");
    const QString path = QStringLiteral("TODO.md");
    quint32 state = 7;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const auto rowOf = [&](size_t i) {
        const QString text =
            QStringLiteral("task %1 of the list, word %2 \u00e9\u043b").arg(i).arg(next(), 0, 36);
        const bool done = i % 5 == 2;
        const QString seenKey = QStringLiteral("Release\x1F") + text;
        SqlValues values{nullptr,
                         folder,
                         path,
                         qint64(i),
                         QStringLiteral("todo"),
                         text,
                         QByteArray::number(next())};
        // Now and then a row bigger than a block.
        if (i % 1000 == 999)
            values.push_back(QString(70000 + int(i % 7), QChar(char16_t(u'a' + i % 26))));
        return PreparedItemRow{
            std::move(values),
            done ? std::optional<QString>(QStringLiteral("{\"done\":") + text) : std::nullopt,
            seenKey};
    };
    std::vector<PreparedItemRow> rows;
    for (size_t i = 0; i < 40000; ++i) rows.push_back(rowOf(i));
    PreparedItemRows packed;
    for (const PreparedItemRow& row : rows) packed.append(row);
    packed.squeeze();
    const PreparedItemRows copy = packed;

    ASSERT_EQ(packed.size(), rows.size());
    ASSERT_EQ(copy.size(), rows.size());
    const auto expectRow = [&](size_t i, const PreparedItemRow& row) {
        ASSERT_EQ(row.values, rows[i].values) << "row " << i;
        ASSERT_EQ(row.doneKey, rows[i].doneKey) << "row " << i;
        ASSERT_EQ(row.seenKey, rows[i].seenKey) << "row " << i;
    };
    size_t i = 0;
    for (const PreparedItemRow& row : packed) expectRow(i++, row);
    EXPECT_EQ(i, rows.size());
    for (i = 0; i < rows.size(); ++i) {
        const PreparedItemRows::Keys keys = packed.keys(i);
        expectRow(i, {rows[i].values, keys.doneKey, keys.seenKey});
    }
    for (i = 0; i < rows.size(); ++i)
        expectRow(i, {packed.values(i), rows[i].doneKey, rows[i].seenKey});
    for (int n = 0; n < 3000; ++n) {
        const size_t at = next() % rows.size();
        expectRow(at, n % 2 ? packed[at] : copy[at]);
    }
}

// Texts repeated by the row below are shared, by more distinct texts than a short list holds and
// coming back after others: every row still reads back as it was given.
TEST(PreparedItemRows, ManySharedTextsReadBack)
{
    std::vector<PreparedItemRow> rows;
    for (int i = 0; i < 200; ++i) {
        // Runs of two, cycling through 40 texts, then back to the first ones.
        const QString status = QStringLiteral("status %1").arg((i / 2) % 40);
        rows.push_back({{nullptr, QStringLiteral("r"), status, qint64(i)},
                        std::nullopt,
                        QStringLiteral("key %1").arg(i)});
    }
    PreparedItemRows packed;
    for (const PreparedItemRow& row : rows) packed.append(row);
    packed.squeeze();
    ASSERT_EQ(packed.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(packed[i].values, rows[i].values) << "row " << i;
        EXPECT_EQ(packed.keys(i).seenKey, rows[i].seenKey) << "row " << i;
    }
}
