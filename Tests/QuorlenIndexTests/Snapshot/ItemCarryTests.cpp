#include "Snapshot/ItemCarry.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <random>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Files by name with their number of items, in file order.
using Files = std::map<QString, std::uint32_t>;

// An item of each file named, which names the file's run.
using Names = std::map<QString, IndexedItem>;

std::vector<ItemCarry::Run> runsOf(const Files& files, size_t& items, Names& names)
{
    std::vector<ItemCarry::Run> runs;
    items = 0;
    for (const auto& [name, count] : files) {
        IndexedItem& first = names[name];
        first.root = u"R"_s;
        first.item.path = name;
        runs.push_back({&first, std::uint32_t(items), std::uint32_t(items + count)});
        items += count;
    }
    return runs;
}

// Where each item and run went, looked up file by file: what the carry must answer.
struct Expected {
    std::vector<std::int32_t> from, to, earlierRun, laterRun;
    std::vector<std::uint32_t> fresh;
    std::vector<bool> changed;

    Expected(const std::vector<ItemCarry::Run>& earlier, const std::vector<ItemCarry::Run>& now,
             size_t earlierItems, size_t items, const QSet<RootPath>& changedFiles)
        : from(items, -1),
          to(earlierItems, -1),
          earlierRun(now.size(), -1),
          laterRun(earlier.size(), -1),
          changed(now.size(), true)
    {
        for (size_t is = 0; is < now.size(); ++is) {
            const auto was = std::ranges::find(earlier, now[is].file(), &ItemCarry::Run::file);
            if (was != earlier.end()) {
                earlierRun[is] = std::int32_t(was - earlier.begin());
                laterRun[size_t(was - earlier.begin())] = std::int32_t(is);
            }
            if (was == earlier.end() || changedFiles.contains(now[is].file())) {
                for (std::uint32_t at = now[is].begin; at < now[is].end; ++at) fresh.push_back(at);
                continue;
            }
            changed[is] = false;
            for (std::uint32_t at = now[is].begin, then = was->begin; at < now[is].end;
                 ++at, ++then) {
                from[at] = std::int32_t(then);
                to[then] = std::int32_t(at);
            }
        }
    }
};

}  // namespace

// After random changes of a few files (edits, new files, files gone, also past every other
// file), the carry answers for every item and run what a look at each file gives (also for a
// list of earlier positions carried at once, appended after what the list held), though it
// keeps only stretches of unchanged files; few changes keep few stretches.
TEST(ItemCarry, AnswersAsEachFileLookedUpAlone)
{
    std::mt19937 random(5);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        Files earlier;
        for (int i = 0, n = pick(40); i < n; ++i)
            earlier[u"f%1.md"_s.arg(pick(60), 2, 10, QChar(u'0'))] = std::uint32_t(1 + pick(4));
        Files now = earlier;
        QSet<RootPath> changedFiles;
        const int changes = pick(4);
        for (int i = 0; i < changes; ++i) {
            // Names from "f00" to "f69": some sort after every file there was.
            const QString name = u"f%1.md"_s.arg(pick(70), 2, 10, QChar(u'0'));
            changedFiles.insert(RootPath{u"R"_s, name});
            if (pick(3) == 0)
                now.erase(name);
            else
                now[name] = std::uint32_t(1 + pick(4));
        }
        size_t earlierItems = 0;
        size_t items = 0;
        Names names;
        const std::vector<ItemCarry::Run> before = runsOf(earlier, earlierItems, names);
        const std::vector<ItemCarry::Run> after = runsOf(now, items, names);
        const std::optional<ItemCarry> carry =
            ItemCarry::make(before, earlierItems, after, items, changedFiles);
        ASSERT_TRUE(carry.has_value());
        const Expected expected(before, after, earlierItems, items, changedFiles);
        for (size_t at = 0; at < items; ++at) EXPECT_EQ(carry->from(at), expected.from[at]) << at;
        for (size_t at = 0; at < earlierItems; ++at)
            EXPECT_EQ(carry->to(at), expected.to[at]) << at;
        // Some earlier positions in order, carried a stretch at a time.
        std::vector<qsizetype> some;
        std::vector<qsizetype> carried;
        for (size_t at = 0; at < earlierItems; ++at) {
            if ((at * 7 + size_t(round)) % 3 == 0) continue;
            some.push_back(qsizetype(at));
            if (expected.to[at] >= 0) carried.push_back(expected.to[at]);
        }
        std::vector<qsizetype> into{-1};
        carry->carryInto(into, std::span<const qsizetype>(some));
        carried.insert(carried.begin(), -1);
        EXPECT_EQ(into, carried);
        // The same answers for every run at once: the changed runs with their earlier ones, the
        // unchanged runs' earlier ones, and the earlier runs' later ones.
        std::vector<std::pair<std::uint32_t, std::int32_t>> changedRuns;
        for (const ItemCarry::Match& changed : carry->changedRuns())
            changedRuns.emplace_back(changed.run, changed.other);
        std::vector<std::pair<std::uint32_t, std::int32_t>> expectedChanged;
        std::vector<std::int32_t> unchangedEarlier;
        for (size_t run = 0; run < after.size(); ++run) {
            EXPECT_EQ(carry->earlierRun(run), expected.earlierRun[run]) << run;
            EXPECT_EQ(carry->changed(run), expected.changed[run]) << run;
            if (expected.changed[run])
                expectedChanged.emplace_back(std::uint32_t(run), expected.earlierRun[run]);
            unchangedEarlier.push_back(expected.changed[run] ? -1 : expected.earlierRun[run]);
        }
        EXPECT_EQ(changedRuns, expectedChanged);
        EXPECT_EQ(carry->unchangedEarlierRuns(), unchangedEarlier);
        for (size_t run = 0; run < before.size(); ++run)
            EXPECT_EQ(carry->laterRun(run), expected.laterRun[run]) << run;
        EXPECT_EQ(carry->laterRuns(), expected.laterRun);
        EXPECT_EQ(carry->fresh(), expected.fresh);
        EXPECT_EQ(carry->runCount(), after.size());
        EXPECT_EQ(carry->earlierRunCount(), before.size());
        EXPECT_LE(carry->stretches().size(), size_t(changes) + 1);
    }
}

// An unchanged file whose number of items differs in the two lists allows no carry.
TEST(ItemCarry, AnUnchangedFileWithOtherItemsCarriesNothing)
{
    size_t earlierItems = 0;
    size_t items = 0;
    Names names;
    const auto before =
        runsOf({{u"a.md"_s, 2}, {u"b.md"_s, 1}, {u"c.md"_s, 3}}, earlierItems, names);
    const auto after = runsOf({{u"a.md"_s, 2}, {u"b.md"_s, 2}, {u"c.md"_s, 3}}, items, names);
    EXPECT_FALSE(ItemCarry::make(before, earlierItems, after, items, {}).has_value());
    EXPECT_TRUE(ItemCarry::make(before, earlierItems, after, items, {RootPath{u"R"_s, u"b.md"_s}})
                    .has_value());
}
