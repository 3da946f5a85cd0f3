#include "Clipboard/TriageCardText.h"
#include "Clipboard/TriageChip.h"
#include "Clipboard/TriagePencil.h"
#include "Mutations/TriagePlan.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

ClipboardEntry triage(int items)
{
    ClipboardEntry entry;
    TriageList list;
    for (int number = 1; number <= items; ++number)
        list.items.push_back(TriageListItem::make(number, u"item %1"_s.arg(number)));
    entry.triage = list;
    return entry;
}

}  // namespace

// The line under the card and its menu: unfiled copies offer File Under, filed ones say each
// choice writes (with the key that takes it back) and offer Move only when filed by hand;
// once Plan or Later wrote, the count shows and the menu goes; Drop writes nothing.
TEST(TriageCardTextTest, statusLineAndFileUnderMenu)
{
    using Status = TriageCardText::Status;
    const QString writes = u"Each choice writes as you pick it. Ctrl+Z takes it back."_s;
    const RootPath project{u"r"_s, u"app"_s};
    using D = TriageList::Decisions;
    struct Case {
        const char* what;
        std::optional<RootPath> project;
        bool byHand;
        D decided;
        Status status;
    };
    const std::vector<Case> cases = {
        {"unfiled",
         std::nullopt,
         false,
         {},
         {u"Not filed under a project yet, for Plan and Later:"_s, u"File Under\u2026"_s}},
        {"filed, no choice", project, false, {}, {writes, std::nullopt}},
        {"filed by hand", project, true, {}, {writes, u"Move\u2026"_s}},
        {"a drop writes nothing",
         project,
         true,
         D{{0, TriageChoice::drop}},
         {writes, u"Move\u2026"_s}},
        {"one plan", project, true, D{{0, TriageChoice::plan}}, {u"1 written to PLAN.md"_s, {}}},
        {"plan, later and drop",
         project,
         false,
         D{{0, TriageChoice::plan}, {1, TriageChoice::later}, {2, TriageChoice::drop}},
         {u"2 written to PLAN.md"_s, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClipboardEntry entry = triage(3);
        entry.project = c.project;
        entry.filedByHand = c.byHand;
        entry.decided = c.decided;
        EXPECT_EQ(TriageCardText::status(entry, c.project.has_value()), c.status);
    }
}

// Copy Summary waits for a decision or a note; the header counts what is left and the bar
// the sorted share; the numbers reserve the widest one's digits; decided items fold to their
// record until opened again.
TEST(TriageCardTextTest, summaryCountsNumbersAndFolds)
{
    ClipboardEntry entry = triage(5);
    EXPECT_FALSE(TriageCardText::summaryEnabled(entry));
    entry.notes[1] = QString();
    EXPECT_FALSE(TriageCardText::summaryEnabled(entry));
    entry.notes[1] = u"soon"_s;
    EXPECT_TRUE(TriageCardText::summaryEnabled(entry));
    entry.notes.clear();
    entry.decided = {{0, TriageChoice::drop}, {3, TriageChoice::later}};
    EXPECT_TRUE(TriageCardText::summaryEnabled(entry));

    struct Count {
        qsizetype count, unsorted;
        QString header;
        double fraction;
    };
    for (const Count& c : {Count{5, 3, u"3 to sort"_s, 0.4}, Count{5, 0, u"All sorted"_s, 1},
                           Count{0, 0, u"All sorted"_s, 0}, Count{1, 1, u"1 to sort"_s, 0}}) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(TriageCardText::header(c.unsorted), c.header);
        EXPECT_DOUBLE_EQ(TriageCardText::fraction(c.count, c.unsorted), c.fraction);
    }
    EXPECT_EQ(TriageCardText::unsorted(entry), 3);

    EXPECT_EQ(TriageCardText::numberTemplate(triage(12).triage->items), u"00."_s);
    EXPECT_EQ(TriageCardText::numberTemplate(triage(9).triage->items), u"0."_s);
    EXPECT_EQ(TriageCardText::numberTemplate({}), u"0."_s);

    EXPECT_TRUE(TriageCardText::folded(entry, 0));
    EXPECT_FALSE(TriageCardText::folded(entry, 1));
    entry.unfolded.insert(0);
    EXPECT_FALSE(TriageCardText::folded(entry, 0));

    struct Record {
        TriageChoice choice;
        std::optional<QString> phase;
        TriageRecord::Kind kind;
        QString place;
    };
    for (const Record& r :
         {Record{TriageChoice::later, u"## Now"_s, TriageRecord::Kind::later, u"Future"_s},
          Record{TriageChoice::drop, {}, TriageRecord::Kind::dropped, u"Drop"_s},
          Record{TriageChoice::plan, {}, TriageRecord::Kind::planned, u"Plan"_s},
          Record{TriageChoice::plan, u"Phase 2: Ship"_s, TriageRecord::Kind::planned,
                 TriagePlan::record(u"Phase 2: Ship")}}) {
        SCOPED_TRACE(r.place.toStdString());
        const TriageRecord record = TriageCardText::record(r.choice, r.phase);
        EXPECT_EQ(record.kind(), r.kind);
        EXPECT_EQ(record.place(), r.place);
    }
    EXPECT_EQ(TriageCardText::noteLabel(12), u"Note on 12"_s);
}

// Each chip's state, help and colours: bare names with nothing picked; the recommendation
// marks its chip only while nothing is picked; a picked Plan or Later is filled with the
// accent, a picked Drop with the overlay; hovering lights a plain chip's text.
TEST(TriageCardTextTest, chipStatesHelpAndColours)
{
    using N = Palette::Name;
    using C = TriageChip::Colours;
    const auto plan = TriageChoice::plan, later = TriageChoice::later, drop = TriageChoice::drop;
    const C plain{N::dim, {}, 1, N::overlay};
    struct Case {
        const char* what;
        std::optional<TriageChoice> picked, recommended;
        std::array<QString, 3> help;
        std::array<C, 3> colours;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, {}, {u"Plan"_s, u"Later"_s, u"Drop"_s}, {plain, plain, plain}},
        {"later recommended",
         {},
         later,
         {u"Plan"_s, u"Later, recommended"_s, u"Drop"_s},
         {plain, C{N::sage, {}, 1, N::sage}, plain}},
        {"plan picked",
         plan,
         later,
         {u"Plan: picked. Click to take it back"_s, u"Later"_s, u"Drop"_s},
         {C{N::sage, N::sage, 0.14, {}}, plain, plain}},
        {"drop picked",
         drop,
         {},
         {u"Plan"_s, u"Later"_s, u"Drop: picked. Click to take it back"_s},
         {plain, plain, C{N::text, N::overlay, 1, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int marked = 0;
        for (size_t at = 0; at < 3; ++at) {
            const TriageChoice choice = allCases<TriageChoice>()[at];
            const auto state = TriageChip::state(choice, c.picked, c.recommended);
            EXPECT_FALSE(state.on && state.recommended);
            marked += state.on + state.recommended;
            EXPECT_EQ(TriageChip::help(choice, state), c.help[at]);
            EXPECT_EQ(TriageChip::colours(choice, state, false), c.colours[at]);
        }
        EXPECT_LE(marked, 1);
    }
    EXPECT_EQ(TriageChip::colours(plan, {}, true).text, N::text);

    EXPECT_EQ(TriagePencil::help(u" \t"_s), u"Add a note"_s);
    EXPECT_EQ(TriagePencil::spoken(u""_s), u"Add a note"_s);
    EXPECT_EQ(TriagePencil::help(u"soon"_s), u"soon"_s);
    EXPECT_EQ(TriagePencil::spoken(u"soon"_s), u"Note: soon"_s);
}
