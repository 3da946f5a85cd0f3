#include "Snapshot/SearchMemo.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// One entry a text, each of an item with no file of its own, as the memo never reads places.
TaskListSearchEntries entries(const QStringList& texts)
{
    std::vector<TaskListSearchEntry> result;
    for (qsizetype i = 0; i < texts.size(); ++i)
        result.push_back({{}, i, SearchQuery::haystack({texts[i]})});
    auto items = std::make_shared<const SnapshotItems>(SnapshotItems::Items(size_t(texts.size())));
    return TaskListSearchEntries(std::move(result), std::move(items));
}

std::vector<qsizetype> ask(SearchMemo& memo, const char* text, const TaskListSearchEntries& all)
{
    return memo.hits(SearchQuery(QString::fromUtf8(text)), all);
}

}  // namespace

TEST(SearchMemo, RepeatedQueryScansNothing)
{
    SearchMemo memo;
    const auto all = entries({"apple", "apricot", "banana"});
    EXPECT_EQ(ask(memo, "ap", all), (std::vector<qsizetype>{0, 1}));
    EXPECT_EQ(memo.tested(), 3);
    ask(memo, "ban", all);
    EXPECT_EQ(ask(memo, "ap", all), (std::vector<qsizetype>{0, 1}));
    EXPECT_EQ(memo.tested(), 6);  // the repeat tested nothing
    ASSERT_EQ(memo.queries().size(), 2u);
    EXPECT_EQ(memo.queries().back(), SearchQuery(u"ap"));  // moved to the newest place
}

TEST(SearchMemo, NarrowingTestsOnlyTheFewestEarlierHits)
{
    SearchMemo memo;
    const auto all = entries({"apple", "apricot", "ape", "banana", "grape"});
    ask(memo, "a", all);    // 5 hits
    ask(memo, "ap", all);   // 4 hits
    ask(memo, "apr", all);  // 1 hit
    const qint64 before = memo.tested();
    EXPECT_EQ(ask(memo, "apri", all), (std::vector<qsizetype>{1}));
    EXPECT_EQ(memo.tested() - before, 1);  // only the hits of "apr"

    // Two narrowed queries with as few hits: the older one is used.
    SearchMemo tie;
    const auto words = entries({"xa", "ya", "xy", "z"});
    ask(tie, "x", words);  // 0, 2
    ask(tie, "y", words);  // 1, 2
    const qint64 start = tie.tested();
    EXPECT_EQ(ask(tie, "xy", words), (std::vector<qsizetype>{2}));
    EXPECT_EQ(tie.tested() - start, 2);

    // A query with no hits is remembered; narrowing it tests nothing.
    ask(tie, "q", words);
    const qint64 later = tie.tested();
    EXPECT_TRUE(ask(tie, "qq", words).empty());
    EXPECT_EQ(tie.tested(), later);
}

TEST(SearchMemo, EmptyQueryMatchesEverything)
{
    SearchMemo memo;
    const auto all = entries({"a", "b"});
    ask(memo, "a", all);
    EXPECT_EQ(ask(memo, "", all), (std::vector<qsizetype>{0, 1}));
}

TEST(SearchMemo, SeventeenthQueryEvictsTheOldest)
{
    SearchMemo memo;
    QStringList texts;
    for (int i = 0; i < 20; ++i) texts.append(QStringLiteral("w%1x").arg(QChar(u'a' + i)));
    const auto all = entries(texts);
    for (int i = 0; i < 16; ++i)
        memo.hits(SearchQuery(QStringLiteral("w%1").arg(QChar(u'a' + i))), all);
    EXPECT_EQ(memo.queries().size(), 16u);
    memo.hits(SearchQuery(u"wa"), all);  // a repeat: moves "wa" to the newest place
    memo.hits(SearchQuery(u"zz"), all);  // evicts "wb", now the oldest
    const auto queries = memo.queries();
    ASSERT_EQ(queries.size(), 16u);
    EXPECT_EQ(queries.front(), SearchQuery(u"wc"));
    EXPECT_EQ(queries.back(), SearchQuery(u"zz"));
    const qint64 before = memo.tested();
    memo.hits(SearchQuery(u"wb"), all);  // forgotten: scans again
    EXPECT_EQ(memo.tested() - before, 20);
}

TEST(SearchMemo, PositionsBeyondTheEntriesAreNeverRead)
{
    SearchMemo memo;
    ask(memo, "a", entries({"a", "a", "a"}));
    EXPECT_EQ(ask(memo, "aa", entries({"aa"})), (std::vector<qsizetype>{0}));
}
