#include "Text/UnitScan.h"

#include <gtest/gtest.h>

#include <QString>

using namespace quorlen;

// The searches read eight units at a time and the rest one by one: every length up to a few
// blocks, with the units sought at every place, gives what a plain loop gives.
TEST(UnitScan, AgreesWithAPlainLoopAtEveryLengthAndPlace)
{
    for (qsizetype size = 0; size <= 40; ++size) {
        for (qsizetype at = 0; at <= size; ++at) {
            QString text(size, u'a');
            if (at < size) text[at] = u'#';
            if (at + 3 < size) text[at + 3] = u'[';
            if (at + 9 < size) text[at + 9] = u'#';
            const char16_t* const begin = QStringView(text).utf16();
            const char16_t* const end = begin + size;
            qsizetype hashes = 0;
            qsizetype firstHash = size;
            qsizetype firstEither = size;
            for (qsizetype i = size - 1; i >= 0; --i) {
                if (text[i] == u'#') {
                    ++hashes;
                    firstHash = i;
                }
                if (text[i] == u'#' || text[i] == u'[') firstEither = i;
            }
            EXPECT_EQ(UnitScan::find(begin, end, u'#') - begin, firstHash) << size << " " << at;
            EXPECT_EQ(UnitScan::findEither(begin, end, u'[', u'#') - begin, firstEither)
                << size << " " << at;
            EXPECT_EQ(UnitScan::count(begin, end, u'#'), hashes) << size << " " << at;
            EXPECT_EQ(UnitScan::contains(text, u'#'), hashes > 0);
            EXPECT_EQ(UnitScan::containsEither(text, u'`', u'['), at + 3 < size);
        }
    }
}

// Units that share a byte with the one sought (or differ in one byte) are not it.
TEST(UnitScan, ComparesWholeUnits)
{
    const QString text = QString::fromUtf16(u"\u0A23\u230A\u000A\u0B0A\u0A0B\u0A00x\u000A");
    const char16_t* const begin = QStringView(text).utf16();
    const char16_t* const end = begin + text.size();
    EXPECT_EQ(UnitScan::find(begin, end, u'\n') - begin, 2);
    EXPECT_EQ(UnitScan::count(begin, end, u'\n'), 2);
    EXPECT_EQ(UnitScan::find(begin, end, u'\u0A0A') - begin, text.size());
}
