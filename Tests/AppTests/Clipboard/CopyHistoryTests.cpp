#include "Clipboard/ClipKind.h"
#include "Clipboard/CopyHistory.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

const QDateTime kTen(QDate(2026, 3, 9), QTime(10, 0, 0), Qt::UTC);  // a Monday
const RootPath kShop{"r1", "shop"};
const QString kAgents =
    s(u"\u2423\u2318 Agents \u00B7 lead\nshop (~/code/shop)\n  - docs: Writes.\n");
const QString kTriage = s(u"\u2423\u2318 Triage \u00B7 review\n1. Add caching (slow start)\n");

ClipboardEntry text(const QString& words, const QDateTime& date,
                    std::optional<RootPath> project = std::nullopt)
{
    return ClipboardEntry::make(words, words, false, date, std::move(project), {});
}

ClipboardEntry image(const QString& key, const QDateTime& date, std::optional<RootPath> project)
{
    ClipImage kept;
    kept.path = "/cache/" + key + ".png";
    return ClipboardEntry::make(ClipMedia{kept}, key, date, std::move(project));
}

QStringList originals(const CopyHistory& history)
{
    QStringList words;
    for (const ClipboardEntry& entry : history.entries) words << entry.original;
    return words;
}

}  // namespace

// A marker line naming a project is dropped from the copy; an agent map wins over the triage
// list and questions it might also read as, and a triage copy waits for its choices.
TEST(ClipboardEntryTest, MarkersDecideWhatACopyIs)
{
    const auto filed = text(s(u"\u2423\u2318 Copy \u00B7 in shop\nthe body"), kTen);
    EXPECT_EQ(filed.text, "the body");
    EXPECT_EQ(filed.original, "the body");

    const auto map = text(kAgents + "1. Should we ship? (yes/no)\n", kTen);
    EXPECT_TRUE(map.agents);
    EXPECT_FALSE(map.triage);
    EXPECT_FALSE(map.questions);
    EXPECT_TRUE(map.on.empty());
    EXPECT_FALSE(map.unopened);

    auto triage = text(kTriage, kTen);
    ASSERT_TRUE(triage.triage);
    EXPECT_FALSE(triage.questions);
    EXPECT_TRUE(triage.unopened);
    EXPECT_TRUE(triage.answering());
    triage.decided[0] = TriageChoice::plan;
    EXPECT_FALSE(triage.answering());
}

TEST(ClipKindTest, TypesDecideTheKind)
{
    using K = std::optional<ClipKind>;
    const QString png = "image/png";
    struct Case {
        QStringList types;
        bool keepImages;
        K kind;
    } cases[] = {
        {{ClipTypes::uriList, ClipTypes::plain}, true, ClipKind::files},
        {{ClipTypes::uriList, ClipTypes::plain}, false, ClipKind::text},
        {{png, ClipTypes::plainUtf8}, true, ClipKind::text},
        {{png, ClipTypes::html}, true, ClipKind::image},
        {{png}, false, std::nullopt},
        {{"image/heic"}, true, std::nullopt},
        {{"application/x-other"}, true, std::nullopt},
        {{ClipTypes::html}, true, ClipKind::text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindOf(c.types, c.keepImages), c.kind) << c.types.join(",").toStdString();

    EXPECT_TRUE(ClipTypes::skipped({ClipTypes::plain, ClipTypes::passwordHint}));
    EXPECT_TRUE(ClipTypes::skipped({"org.nspasteboard.TransientType"}));
    EXPECT_FALSE(ClipTypes::skipped({ClipTypes::plain, ClipTypes::html}));
}

// A 21st counted copy drops the oldest counted one; held copies (filed images) are not counted
// and outlive it; the same text copied again moves to the top.
TEST(CopyHistoryTest, KeepsTwentyCountedCopies)
{
    CopyHistory history;
    history.add(image("image:held", kTen, kShop));
    for (int i = 0; i < 21; ++i) history.add(text(QString::number(i), kTen.addSecs(i + 1)));
    ASSERT_EQ(history.entries.size(), 21u);
    EXPECT_EQ(history.entries.back().original, "image:held");
    EXPECT_FALSE(originals(history).contains("0"));
    EXPECT_TRUE(history.removed.empty());

    history.add(text("5", kTen.addSecs(100)));
    EXPECT_EQ(history.entries.front().original, "5");
    EXPECT_EQ(originals(history).count("5"), 1);
}

TEST(CopyHistoryTest, SquashesWhenTheTimeHasCome)
{
    const Calendar utc;
    struct Case {
        ClearFinished schedule;
        std::vector<QDateTime> made;
        QDateTime stays;
        QDateTime goes;
    } cases[] = {
        {ClearFinished::fiveMinutes, {kTen}, kTen.addSecs(299), kTen.addSecs(300)},
        {ClearFinished::nextDay,
         {QDateTime(kTen.date(), QTime(0, 1), Qt::UTC),
          QDateTime(kTen.date(), QTime(23, 59), Qt::UTC)},
         QDateTime(kTen.date().addDays(1), QTime(23, 59, 59), Qt::UTC),
         QDateTime(kTen.date().addDays(2), QTime(0, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        CopyHistory history;
        for (std::size_t i = 0; i < c.made.size(); ++i)
            history.add(text(QString::number(i), c.made[i]));
        EXPECT_TRUE(history.squashDue(c.stays, c.schedule, utc).isEmpty());
        const QSet<QUuid> gone = history.squashDue(c.goes, c.schedule, utc);
        EXPECT_EQ(gone.size(), static_cast<qsizetype>(c.made.size()));
        EXPECT_TRUE(history.entries.empty());
        EXPECT_FALSE(history.cleared);
    }
}

// The open copy, an undecided triage list and a restored copy stay past their time; the newest
// copy stays only while it starts with a marker line.
TEST(CopyHistoryTest, TimedSquashPassesOverCopiesInUse)
{
    CopyHistory history;
    history.add(text("open", kTen));
    history.add(text(kTriage, kTen));
    history.add(text("plain", kTen));
    history.add(text(s(u"\u2423\u2318 Questions\n1. Ship it? (yes/no)\n"), kTen));
    history.expanded = history.entries.back().id;
    const QDateTime late = kTen.addSecs(3600);
    EXPECT_EQ(history.squashDue(late, ClearFinished::fiveMinutes, {}).size(), 1);
    EXPECT_EQ(history.entries.size(), 3u);
    EXPECT_FALSE(originals(history).contains("plain"));

    ASSERT_TRUE(history.undo(late));
    EXPECT_TRUE(history.squashDue(late, ClearFinished::fiveMinutes, {}).isEmpty());
}

// Undo puts back the last removal by date among the present copies, unless a triage choice was
// made after it; a squash that pushes the history over the limit keeps what it trims undoable.
TEST(CopyHistoryTest, UndoRestoresByDate)
{
    CopyHistory history;
    history.add(text("old", kTen));
    history.add(text("middle", kTen.addSecs(10)));
    ASSERT_TRUE(history.remove(history.entries.back().id, kTen.addSecs(20)));
    history.add(text("new", kTen.addSecs(30)));
    history.triageUndos.push_back({QUuid::createUuid(), kTen.addSecs(40)});
    EXPECT_FALSE(history.undo(kTen.addSecs(50)));
    EXPECT_EQ(history.removed.size(), 1u);
    history.triageUndos.clear();
    ASSERT_TRUE(history.undo(kTen.addSecs(50)));
    EXPECT_EQ(originals(history), (QStringList{"new", "middle", "old"}));
    EXPECT_FALSE(history.undo(kTen.addSecs(60)));

    const QSet<QUuid> squashed = history.squash(std::nullopt, kTen.addSecs(70));
    EXPECT_EQ(squashed.size(), 3);
    EXPECT_TRUE(history.cleared);
    for (int i = 0; i < 20; ++i)
        history.add(text("later " + QString::number(i), kTen.addSecs(100 + i)));
    ASSERT_TRUE(history.undo(squashed, kTen.addSecs(200)));
    EXPECT_EQ(history.entries.size(), 20u);
    ASSERT_EQ(history.removed.size(), 1u);
    EXPECT_EQ(history.removed.back().size(), 3u);
    EXPECT_TRUE(history.undo(kTen.addSecs(210)));
}

// Squashing a scope takes only the copies filed under it (directly or through `filed`).
TEST(CopyHistoryTest, SquashOfAScope)
{
    CopyHistory history;
    const RootPath inner{"r1", "shop/docs"};
    history.filed = [&](const RootPath& place) -> std::optional<RootPath> {
        return kShop.contains(place) ? std::optional(kShop) : std::nullopt;
    };
    history.add(text("loose", kTen));
    history.add(text("inner", kTen, inner));
    history.add(image("image:a", kTen, kShop));
    EXPECT_EQ(history.squash(kShop, kTen).size(), 2);
    EXPECT_EQ(originals(history), QStringList{"loose"});
    history.forget({});
    EXPECT_TRUE(history.removed.empty());
}
