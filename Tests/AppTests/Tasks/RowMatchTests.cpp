#include "TaskFixture.h"

#include "Tasks/RowMatch.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// Rows named by their file's letter, all at line 0 of one group; the same letter twice is the
// same row.
std::vector<IndexedItem> rowsOf(const QString& letters)
{
    std::vector<IndexedItem> rows;
    for (const QChar letter : letters) rows.push_back(task(QString(letter) + u".md"_s, 0, u"t"_s));
    return rows;
}

std::vector<TasksRow> keysOf(const QString& letters)
{
    std::vector<TasksRow> keys;
    for (const IndexedItem& item : rowsOf(letters))
        keys.push_back(TasksRow{u"g"_s, RootPath{item.root, item.item.path}, item.item.line});
    return keys;
}

// Each newer row is found where it stood, whatever came out, went in or moved; a row not there
// before is -1, and no row before is given twice.
TEST(RowMatch, FindsEachRowWhereItStoodBefore)
{
    struct Case {
        const char* name;
        QString before;
        QString now;
        std::vector<qsizetype> found;
    };
    const std::vector<Case> cases = {
        {"the same rows", u"abcd"_s, u"abcd"_s, {0, 1, 2, 3}},
        {"one taken out", u"abcd"_s, u"acd"_s, {0, 2, 3}},
        {"two taken out together", u"abcde"_s, u"ade"_s, {0, 3, 4}},
        {"one put in", u"abcd"_s, u"abxcd"_s, {0, 1, -1, 2, 3}},
        {"one put in last", u"ab"_s, u"abx"_s, {0, 1, -1}},
        {"one moved far", u"abcdef"_s, u"bcdefa"_s, {1, 2, 3, 4, 5, 0}},
        {"reversed", u"abcd"_s, u"dcba"_s, {3, 2, 1, 0}},
        {"all new", u"ab"_s, u"xy"_s, {-1, -1}},
        {"none before", u""_s, u"ab"_s, {-1, -1}},
        {"none now", u"ab"_s, u""_s, {}},
        {"a row twice is given once", u"ab"_s, u"aab"_s, {0, -1, 1}},
    };
    for (const Case& c : cases) {
        const auto rows = rowsOf(c.now);
        EXPECT_EQ(RowMatch::match(keysOf(c.before), rows), c.found) << c.name;
    }
}

}  // namespace
