/*
 * Checks how a triage decision is kept in the line of the idea itself: an arrow and a place at the
 * end for plan and later, a strike through the words for drop. read turns such a line into a
 * record, writing puts a record on a line in place of an earlier one, and itemText gives the bare
 * words. The choice tests cover the words and titles that stand for a decision.
 */
#include "Model/TriageRecord.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace quorlen;

TEST(TriageChoice, RawValuesTitlesAndOrder)
{
    const auto cases = allCases<TriageChoice>();
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0], TriageChoice::plan);
    EXPECT_EQ(cases[1], TriageChoice::later);
    EXPECT_EQ(cases[2], TriageChoice::drop);
    QStringList raws, titles;
    for (const TriageChoice choice : cases) {
        raws << toRaw(choice);
        titles << title(choice);
        EXPECT_EQ(fromRaw<TriageChoice>(toRaw(choice)), choice);
    }
    EXPECT_EQ(raws, (QStringList{"plan", "later", "drop"}));
    EXPECT_EQ(titles, (QStringList{"Plan", "Later", "Drop"}));
    EXPECT_EQ(fromRaw<TriageChoice>(u"Plan"), std::nullopt);
    EXPECT_EQ(
        QSet<TriageChoice>({TriageChoice::plan, TriageChoice::plan, TriageChoice::drop}).size(), 2);
}

TEST(TriageChoice, FromWord)
{
    EXPECT_EQ(triageChoiceFromWord(u" Later "), TriageChoice::later);
    EXPECT_EQ(triageChoiceFromWord(u"PLAN"), TriageChoice::plan);
    EXPECT_EQ(triageChoiceFromWord(u"drop"), TriageChoice::drop);
    // A tab and a no-break space are trimmed like plain spaces, but a line feed isn't: "later\n"
    // below is rejected.
    EXPECT_EQ(triageChoiceFromWord(u"\tdrop\u00A0"), TriageChoice::drop);
    for (const QString word : {"planned", "keep", "later\n", ""})
        EXPECT_EQ(triageChoiceFromWord(word), std::nullopt) << word.toStdString();
}

TEST(TriageRecord, ChoiceAndPlace)
{
    EXPECT_EQ(TriageRecord::planned("Phase 3").choice(), TriageChoice::plan);
    EXPECT_EQ(TriageRecord::planned("Phase 3").place(), QString("Phase 3"));
    EXPECT_EQ(TriageRecord::later().choice(), TriageChoice::later);
    EXPECT_EQ(TriageRecord::later().place(), QString("Future"));
    EXPECT_EQ(TriageRecord::dropped().choice(), TriageChoice::drop);
    EXPECT_EQ(TriageRecord::dropped().place(), QString("Drop"));
    // Equality takes in the place as well as the choice, so moving an idea to another phase counts
    // as a different record.
    EXPECT_NE(TriageRecord::planned("Phase 3"), TriageRecord::planned("Phase 2"));
}

TEST(TriageRecord, ReadsTheRecordOfALine)
{
    // The last arrow decides, so Sorted → Phase 2 gives Phase 2. The place has to start with a
    // capital, accented ones included, and a # in it rules it out. An arrow record goes before a
    // strike, and a strike counts when it covers all the words beside the checkbox and tags, which
    // ~~Try~~ a theme doesn't.
    const struct {
        QString line;
        std::optional<TriageRecord> record;
    } cases[] = {
        {"- Try a dark theme #idea → Future", TriageRecord::later()},
        {"- Try a dark theme #idea → Phase 3", TriageRecord::planned("Phase 3")},
        {"- Try a dark theme #idea → Phase 3  ", TriageRecord::planned("Phase 3")},
        {"- Try a dark theme #idea → phase 3", std::nullopt},
        {"- Try a dark theme → Phase #3", std::nullopt},
        {"- Idea → Sorted → Phase 2", TriageRecord::planned("Phase 2")},
        {"- ~~Try a dark theme~~ #idea", TriageRecord::dropped()},
        {"- [ ] ~~Try a dark theme~~", TriageRecord::dropped()},
        {"- ~~Try~~ a theme", std::nullopt},
        {"- ~~Try a dark theme~~ → Phase 2", TriageRecord::planned("Phase 2")},
        {"- Éclair idea → Été", TriageRecord::planned("Été")},
        {"- plain idea", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TriageRecord::read(c.line), c.record) << c.line.toStdString();
}

TEST(TriageRecord, WritingReplacesTheEarlierRecord)
{
    const QString line = "- Try a dark theme #idea";
    // Each result is the input of the next step, so anything left of the earlier record would show
    // up. Going from Phase 3 to dropped has to take the arrow off and strike the words but not the
    // tag.
    const QString later = TriageRecord::writing(TriageRecord::later(), line);
    EXPECT_EQ(later, QString("- Try a dark theme #idea → Future"));
    const QString planned = TriageRecord::writing(TriageRecord::planned("Phase 3"), later);
    EXPECT_EQ(planned, QString("- Try a dark theme #idea → Phase 3"));
    const QString dropped = TriageRecord::writing(TriageRecord::dropped(), planned);
    EXPECT_EQ(dropped, QString("- ~~Try a dark theme~~ #idea"));
    // Writing no record takes the strike away and gives back the starting line exactly.
    EXPECT_EQ(TriageRecord::writing(std::nullopt, dropped), line);
    EXPECT_EQ(TriageRecord::writing(TriageRecord::later(), dropped),
              QString("- Try a dark theme #idea → Future"));
    // Dropping a dropped line changes nothing; a second pair of tildes would break the strike.
    EXPECT_EQ(TriageRecord::writing(TriageRecord::dropped(), dropped), dropped);
}

TEST(TriageRecord, WritingLaterKeepsTrailingSpacesAndSkipsTheSpaceOnABlankLine)
{
    // Two trailing spaces are a hard line break in Markdown, so the record goes in front of them
    // and they stay at the end.
    EXPECT_EQ(TriageRecord::writing(TriageRecord::later(), u"- idea  "),
              QString("- idea → Future  "));
    EXPECT_EQ(TriageRecord::writing(TriageRecord::later(), u""), QString("→ Future"));
    EXPECT_EQ(TriageRecord::writing(TriageRecord::later(), u"  "), QString("→ Future  "));
}

TEST(TriageRecord, ItemTextLeavesOutRecordStrikeAndTags)
{
    EXPECT_EQ(TriageRecord::itemText(u"- [ ] ~~Try a dark theme~~ #idea → Phase 3"),
              QString("Try a dark theme"));
    // The doubled space between the words is folded to one, so the returned text need not occur
    // literally in the line.
    EXPECT_EQ(TriageRecord::itemText(u"- Try a  dark theme #idea → Future"),
              QString("Try a dark theme"));
    EXPECT_EQ(TriageRecord::itemText(u"Plain idea"), QString("Plain idea"));
}
