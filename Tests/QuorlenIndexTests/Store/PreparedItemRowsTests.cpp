#include "Store/PreparedItemRows.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quorlen;

// Packed rows read back as they were given, whichever kind of value a column holds, whether a
// text repeats the row above's or not, with or without a done key; a row read alone, only its
// keys or only its values agree with the row read whole.
TEST(PreparedItemRows, RowsReadBackAsTheyWereAppended)
{
    const QString folder = QStringLiteral("r");
    const QString path = QStringLiteral("notes/TODO.md");
    const QString longText(300, u'x');
    const std::vector<PreparedItemRow> rows = {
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
