/*
 * Pins what a copy's open details show as plain values, without building a widget: the kind of
 * block, its buttons and chips, and how labels, colours and ages read. The tests fill entries,
 * question lists or maps by hand, pass them to the functions under test and compare the results,
 * often row by row from a table. The helpers in the unnamed namespace supply shared sample data
 * and build it afresh on each call, so no state passes between tests.
 */
#include "Clipboard/AgentMapList.h"
#include "Clipboard/CopyDetailsParts.h"
#include "Clipboard/QuestionCardText.h"
#include "Clipboard/TileParts.h"
#include "Clipboard/TransformChipList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using CopyDetailsParts::Kind;
using T = ClipTransform;

namespace {

// The second question is numbered 12 while standing at position 1, so a test can tell number from
// position and gets a two-digit number. It has no choices, which makes its field an answer, where
// the first question's is a note.
QuestionList questions(std::optional<QString> caption = std::nullopt)
{
    QuestionList list;
    list.caption = std::move(caption);
    list.questions.push_back({1, u"Tabs or spaces?"_s, {u"Tabs"_s, u"Spaces"_s}, u"Spaces"_s});
    list.questions.push_back({12, u"Anything else?"_s, {}, std::nullopt});
    return list;
}

// Fills in the path text and the pixel size; no file is written there. The jpeg flag keeps its
// default, so a test that needs it on sets it afterwards.
ClipImage image(int width, int height)
{
    ClipImage made;
    made.path = u"/tmp/x.png"_s;
    made.pixels = QSize(width, height);
    return made;
}

QStringList titles(const std::vector<CopyDetailsParts::Action>& row)
{
    QStringList made;
    for (const auto& action : row) made << action.title;
    return made;
}

}  // namespace

// An entry can qualify for several blocks, and the rows pin the order: media, triage, agent map,
// questions, then transforms as the fallback. Questions also need Q&A on; with qa false the same
// list falls through to transforms.
TEST(CopyDetailsPartsTest, theFirstKindThatAppliesWins)
{
    struct Case {
        const char* name;
        bool media, triage, agents, questions, qa;
        Kind kind;
    };
    const Case cases[] = {
        {"media over questions", true, false, false, true, true, Kind::media},
        {"triage over a map and questions", false, true, true, true, true, Kind::triage},
        {"a map over questions", false, false, true, true, true, Kind::agents},
        {"questions being answered", false, false, false, true, true, Kind::questions},
        {"questions with Q&A off", false, false, false, true, false, Kind::transforms},
        {"plain text", false, false, false, false, false, Kind::transforms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardEntry entry;
        // A false flag leaves its optional empty. Presence alone has to decide: the triage list
        // and the map set below hold no items and still win their rows.
        if (c.media) entry.media = ClipMedia(image(10, 10));
        if (c.triage) entry.triage = TriageList();
        if (c.agents) entry.agents = AgentMap();
        if (c.questions) entry.questions = questions();
        entry.qa = c.qa;
        EXPECT_EQ(CopyDetailsParts::kind(entry), c.kind);
    }
}

TEST(CopyDetailsPartsTest, actionRowsFollowTheCopyAndTheFlags)
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(u"kept.txt"_s);
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. The files rows need it on disk, because a copy whose file is gone gets no
    // buttons.
    QFile(kept).open(QIODevice::WriteOnly);
    struct Case {
        const char* name;
        Kind kind;
        ClipboardEntry entry;
        CopyDetailsParts::Flags flags;
        QStringList titles;
        std::vector<bool> enabled;
    };
    ClipboardEntry asked;
    asked.questions = questions();
    ClipboardEntry answered = asked;
    // Answers are keyed by the question's position from 0, so key 0 is the question numbered 1.
    // One choice without a note is enough to enable Copy Answers.
    answered.answers[0] = {u"Tabs"_s, {}};
    ClipboardEntry captioned = asked;
    // canSend alone adds no send button; the copy needs a caption too. This entry has one but no
    // answers, so the button is shown disabled.
    captioned.questions->caption = u"\u2423\u2318 Questions"_s;
    ClipboardEntry triage;
    triage.triage = TriageList();
    ClipboardEntry decided = triage;
    decided.decided[0] = TriageChoice::drop;
    ClipboardEntry noted = triage;
    // A note without a decision is enough to enable Copy Summary. The blank note below, two spaces
    // and a tab, counts as no note and leaves it disabled.
    noted.notes[1] = u"later on"_s;
    ClipboardEntry blankNote = triage;
    blankNote.notes[1] = u"  \t"_s;
    ClipboardEntry small;
    small.media = ClipMedia(image(63, 2000));
    ClipboardEntry gone;
    // No file is made at this path, so the copy points at something that is not on disk. Its row
    // stays empty even with the posting flags, which give an existing file three buttons.
    gone.media = ClipMedia(ClipFiles{{dir.filePath(u"moved.txt"_s)}, std::nullopt});
    ClipboardEntry files;
    files.media = ClipMedia(ClipFiles{{kept}, std::nullopt});
    ClipboardEntry tooLarge;
    tooLarge.media = ClipMedia(ClipTooLarge{30000000});
    const CopyDetailsParts::Flags none;
    CopyDetailsParts::Flags sendable;
    sendable.canSend = true;
    sendable.sendTitle = u"Send to Session"_s;
    CopyDetailsParts::Flags flashing;
    flashing.copied = flashing.answersCopied = true;
    CopyDetailsParts::Flags claude;
    claude.offersClaude = true;
    CopyDetailsParts::Flags opens;
    opens.opens = true;
    // Starts from the flags above, so posting adds one button in front of what they give: the
    // image's three buttons become four.
    CopyDetailsParts::Flags posting = claude;
    posting.offersPost = true;
    // The last two lists of a row run in parallel. For the captioned questions, Copy, Send to
    // Session and Copy Answers pair with true, false, false: a disabled button keeps its place in
    // the row. The agent map and text rows pass an empty entry, so their buttons come from the
    // kind and the flags alone.
    const Case cases[] = {
        {"no caption: no send button",
         Kind::questions,
         answered,
         sendable,
         {u"Copy"_s, u"Copy Answers"_s},
         {true, true}},
        {"a caption and no answer: send off",
         Kind::questions,
         captioned,
         sendable,
         {u"Copy"_s, u"Send to Session"_s, u"Copy Answers"_s},
         {true, false, false}},
        {"flashes", Kind::questions, answered, flashing, {u"Copied"_s, u"Copied"_s}, {true, true}},
        {"a fresh triage list",
         Kind::triage,
         triage,
         none,
         {u"Copy"_s, u"Copy Summary"_s},
         {true, false}},
        {"a decision", Kind::triage, decided, none, {u"Copy"_s, u"Copy Summary"_s}, {true, true}},
        {"a note", Kind::triage, noted, none, {u"Copy"_s, u"Copy Summary"_s}, {true, true}},
        {"a blank note",
         Kind::triage,
         blankNote,
         none,
         {u"Copy"_s, u"Copy Summary"_s},
         {true, false}},
        {"an image",
         Kind::media,
         small,
         claude,
         {u"Open"_s, u"Copy for Claude"_s, u"Copy"_s},
         {true, true, true}},
        {"an image a draft can take",
         Kind::media,
         small,
         posting,
         {u"Save to Post\u2026"_s, u"Open"_s, u"Copy for Claude"_s, u"Copy"_s},
         {true, true, true, true}},
        {"files", Kind::media, files, none, {u"Copy"_s}, {true}},
        {"files a draft can take",
         Kind::media,
         files,
         posting,
         {u"Save to Post\u2026"_s, u"Copy for Claude"_s, u"Copy"_s},
         {true, true, true}},
        {"an agent map",
         Kind::agents,
         ClipboardEntry(),
         none,
         {u"Save as Reference"_s, u"Copy"_s},
         {true, true}},
        {"gone files", Kind::media, gone, posting, {}, {}},
        {"too large", Kind::media, tooLarge, posting, {}, {}},
        {"text",
         Kind::transforms,
         ClipboardEntry(),
         none,
         {u"Save as Reference"_s, u"Add as Item"_s, u"Copy"_s},
         {true, true, true}},
        {"text that opens",
         Kind::transforms,
         ClipboardEntry(),
         opens,
         {u"Save as Reference"_s, u"Add as Item"_s, u"Copy"_s, u"Open"_s},
         {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto row = CopyDetailsParts::actions(c.kind, c.entry, c.flags);
        EXPECT_EQ(titles(row), c.titles);
        std::vector<bool> enabled;
        for (const auto& action : row) enabled.push_back(action.enabled);
        EXPECT_EQ(enabled, c.enabled);
    }
}

// Both sides must reach 64 pixels for Half Size: 64 by 64 gets the chip, while 63 by 2000 and 2000
// by 63 each fall one pixel short on one side. JPEG is offered at all three sizes.
TEST(CopyDetailsPartsTest, halfSizeNeedsSixtyFourPixelsEachWay)
{
    struct Case {
        QSize pixels;
        QStringList chips;
    };
    const Case cases[] = {
        {{63, 2000}, {u"JPEG"_s}},
        {{64, 64}, {u"Half Size"_s, u"JPEG"_s}},
        {{2000, 63}, {u"JPEG"_s}},
    };
    for (const Case& c : cases) {
        ClipboardEntry entry;
        ClipImage shown = image(c.pixels.width(), c.pixels.height());
        shown.jpeg = true;
        // The picture sits beside a file list here instead of being the media itself, so
        // imageChips() has to find it inside ClipFiles.
        entry.media = ClipMedia(ClipFiles{{u"/nowhere/a.png"_s}, shown});
        QStringList made;
        for (const auto& chip : CopyDetailsParts::imageChips(entry)) {
            made << chip.title;
            // jpeg was switched on and half size left alone, so the JPEG chip has to be on and the
            // Half Size chip, the one with half set, off.
            EXPECT_EQ(chip.on, !chip.half);
        }
        EXPECT_EQ(made, c.chips) << c.pixels.width() << "x" << c.pixels.height();
    }
    ClipboardEntry text;
    EXPECT_TRUE(CopyDetailsParts::imageChips(text).empty());
}

// Ages count whole minutes, rounded down: 119000 ms is 1.98 minutes and reads 1 min ago. Anything
// under 60000 ms is just now, and from 3600000 ms the date takes over.
TEST(CopyDetailsPartsTest, agesTurnFromJustNowToMinutesToTheDate)
{
    const QDateTime now(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC);
    const FriendlyDate dates(FriendlyDate::Style::iso, std::nullopt, Calendar::current(),
                             QLocale::c());
    struct Case {
        qint64 ms;
        QString age;
    };
    const Case cases[] = {
        {-5000, u"just now"_s},     {59900, u"just now"_s},
        {60000, u"1 min ago"_s},    {119000, u"1 min ago"_s},
        {3599000, u"59 min ago"_s}, {3600000, dates.string(now.addSecs(-3600), now, true)},
    };
    // A negative ms lies after now: -5000 is a copy dated five seconds ahead, which still reads
    // just now.
    for (const Case& c : cases)
        EXPECT_EQ(TileParts::age(now.addMSecs(-c.ms), now, dates), c.age) << c.ms;
    // The last row's expected text comes from the same formatter that age() is given, so this
    // makes sure it is not simply one more minute count.
    EXPECT_NE(cases[5].age, u"60 min ago"_s);
}

// Offered transforms minus the hidden ones become chips. Markdown, Plain and Slack share a single
// chip, while Clean Link and Unindent have their own.
TEST(TransformChipListTest, chipsFollowTheOfferedAndHiddenTransforms)
{
    using Kind = TransformChipList::Chip::Kind;
    struct Case {
        const char* name;
        std::vector<T> offered;
        ClipTransformSet on;
        ClipTransformSet hidden;
        UnindentMode unindent = UnindentMode::common;
        bool questions = false;
        std::vector<TransformChipList::Chip> chips;
    };
    // A chip's last two values are whether it is on and whether it opens a menu. With markdown and
    // plain offered and plain on, the shared chip still carries T::markdown but reads Plain. With
    // markdown hidden, the next format left takes over, so the chip carries T::plain. Unindent
    // names its mode only while on: flush mode reads Unindent when off and Flush when on.
    const Case cases[] = {
        {"a format chip for two formats",
         {T::cleanLink, T::markdown, T::plain},
         {},
         {},
         UnindentMode::common,
         false,
         {{Kind::plain, T::cleanLink, u"Clean Link"_s, false, false},
          {Kind::format, T::markdown, u"Markdown"_s, false, false}}},
        {"plain on: the format chip reads it and opens the menu",
         {T::cleanLink, T::markdown, T::plain},
         {T::plain},
         {},
         UnindentMode::common,
         false,
         {{Kind::plain, T::cleanLink, u"Clean Link"_s, false, false},
          {Kind::format, T::markdown, u"Plain"_s, true, true}}},
        {"plain alone is a plain chip",
         {T::plain},
         {T::plain},
         {},
         UnindentMode::common,
         false,
         {{Kind::plain, T::plain, u"Plain"_s, true, false}}},
        {"markdown alone is a format chip",
         {T::markdown},
         {T::markdown},
         {},
         UnindentMode::common,
         false,
         {{Kind::format, T::markdown, u"Markdown"_s, true, true}}},
        {"hiding markdown moves the format chip to plain",
         {T::markdown, T::plain, T::slack},
         {},
         {T::markdown},
         UnindentMode::common,
         false,
         {{Kind::format, T::plain, u"Plain"_s, false, false}}},
        {"slack left alone is plain",
         {T::markdown, T::slack},
         {T::slack},
         {T::markdown},
         UnindentMode::common,
         false,
         {{Kind::plain, T::slack, u"Slack"_s, true, false}}},
        {"Q&A first, even with nothing offered",
         {},
         {},
         {},
         UnindentMode::common,
         true,
         {{Kind::qa, T::cleanLink, u"Q&A"_s, false, false}}},
        {"unindent off",
         {T::unindent},
         {},
         {},
         UnindentMode::flush,
         false,
         {{Kind::plain, T::unindent, u"Unindent"_s, false, false}}},
        {"unindent past the first line",
         {T::unindent},
         {T::unindent},
         {},
         UnindentMode::ignoringFirstLine,
         false,
         {{Kind::plain, T::unindent, u"Unindent \u21B3"_s, true, false}}},
        {"flush",
         {T::unindent},
         {T::unindent},
         {},
         UnindentMode::flush,
         false,
         {{Kind::plain, T::unindent, u"Flush"_s, true, false}}},
        {"all hidden", {T::typography}, {}, {T::typography}, UnindentMode::common, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardEntry entry;
        entry.analysis.offered = c.offered;
        entry.on = c.on;
        entry.unindent = c.unindent;
        if (c.questions) entry.questions = questions();
        // Chips are compared whole, transform included. The Q&A chip is therefore expected to
        // carry T::cleanLink, although its row offers no transform.
        EXPECT_EQ(TransformChipList::chips(entry, c.hidden), c.chips);
        EXPECT_EQ(TransformChipList::showsChips(entry, c.hidden), !c.chips.empty());
    }
}

// Plain text is monospaced in both views. A rich copy is monospaced while one of the tested
// formats is on, but not while its original is shown, even with Markdown on.
TEST(TransformChipListTest, theMonospacedFontFollowsTheRichForm)
{
    struct Case {
        const char* name;
        bool rich;
        ClipTransformSet on;
        bool original;
        bool mono;
    };
    const Case cases[] = {
        {"rich, no format", true, {}, false, false},
        {"rich with Markdown", true, {T::markdown}, false, true},
        {"rich with Plain", true, {T::plain}, false, true},
        {"rich with Verbatim", true, {T::verbatim}, false, true},
        {"rich, the original", true, {T::markdown}, true, false},
        {"plain text", false, {}, false, true},
        {"plain text, the original", false, {}, true, true},
    };
    for (const Case& c : cases) {
        ClipboardEntry entry;
        entry.isRich = c.rich;
        entry.on = c.on;
        EXPECT_EQ(TransformChipList::mono(entry, {}, c.original), c.mono) << c.name;
    }
    // A format can be on and hidden at once. The hidden set wins, so this copy counts as having no
    // format and is not monospaced.
    ClipboardEntry hiddenMarkdown;
    hiddenMarkdown.isRich = true;
    hiddenMarkdown.on = {T::markdown};
    EXPECT_FALSE(TransformChipList::mono(hiddenMarkdown, {T::markdown}, false));
}

TEST(QuestionCardTextTest, captionsNumbersAndFields)
{
    const QuestionList captioned = questions(u"\u2423\u2318 Questions"_s);
    // The caption is left out when the text's first line already shows it, ignoring blanks around
    // that line. In the next check it stands on the second line, which does not count, so it is
    // shown.
    EXPECT_FALSE(QuestionCardText::showsCaption(captioned, u" \t\u2423\u2318 Questions \n1. A?"_s));
    EXPECT_TRUE(QuestionCardText::showsCaption(captioned, u"Before\n\u2423\u2318 Questions"_s));
    EXPECT_FALSE(QuestionCardText::showsCaption(questions(), u"Before"_s));
    // The template has one 0 for each digit of the widest number, so 12 gives two; an empty list
    // still gets one.
    EXPECT_EQ(QuestionCardText::numberTemplate(captioned), u"00."_s);
    EXPECT_EQ(QuestionCardText::numberTemplate(QuestionList()), u"0."_s);

    const QuestionList list = questions();
    // Choices decide the wording: a question that has them takes a note, one without takes an
    // answer. The name uses the question's number, so the second in the list reads Answer to 12.
    EXPECT_EQ(QuestionCardText::fieldPlaceholder(list.questions[0]), u"Note"_s);
    EXPECT_EQ(QuestionCardText::fieldName(list.questions[0]), u"Note on 1"_s);
    EXPECT_EQ(QuestionCardText::fieldPlaceholder(list.questions[1]), u"Answer"_s);
    EXPECT_EQ(QuestionCardText::fieldName(list.questions[1]), u"Answer to 12"_s);

    // A blank note counts as none, so help and name both invite one. With a real note the help is
    // the note itself, while the name adds a prefix.
    EXPECT_EQ(QuestionCardText::pencilHelp(u"  \t"_s), u"Add a note"_s);
    EXPECT_EQ(QuestionCardText::pencilName(u""_s), u"Add a note"_s);
    EXPECT_EQ(QuestionCardText::pencilHelp(u"soon"_s), u"soon"_s);
    EXPECT_EQ(QuestionCardText::pencilName(u"soon"_s), u"Note: soon"_s);
    EXPECT_EQ(QuestionCardText::chipHelp(u"Yes"_s, true), u"Yes, recommended"_s);
    EXPECT_EQ(QuestionCardText::chipHelp(u"Yes"_s, false), u"Yes"_s);
}

// The look's third value is the border: sage for a recommended chip whether chosen or not, none
// for another chosen chip, overlay for the rest. Hovering turns the first colour of an unchosen,
// unrecommended chip from dim to text.
TEST(QuestionCardTextTest, theRecommendedChipKeepsItsSageBorder)
{
    using P = Palette::Name;
    struct Case {
        bool on, recommended, hovering;
        QuestionCardText::ChipLook look;
    };
    const Case cases[] = {
        {true, true, false, {P::sage, true, P::sage}},
        {false, true, false, {P::dim, false, P::sage}},
        {true, false, false, {P::sage, true, std::nullopt}},
        {false, false, false, {P::dim, false, P::overlay}},
        {false, false, true, {P::text, false, P::overlay}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuestionCardText::chipLook(c.on, c.recommended, c.hovering), c.look)
            << c.on << c.recommended << c.hovering;
}

// Eight places run past the six colours, so the cycle wraps: places 6 and 7 get sage and clay
// again, as places 0 and 1 did.
TEST(AgentMapListTest, placesTakeTheSixColoursInTurnAndShortNames)
{
    AgentMap map;
    for (int i = 0; i < 8; ++i) {
        AgentMap::Place place{u"p%1"_s.arg(i), u"~/p"_s, {}};
        // A place without a path still takes its turn: place 2 gets faint, the third colour, and
        // later places do not shift.
        if (i == 2) place.path.reset();
        map.places.push_back(place);
    }
    using P = Palette::Name;
    const std::vector<P> expected{P::sage, P::clay,       P::faint, P::amber,
                                  P::moss, P::terracotta, P::sage,  P::clay};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(AgentMapList::colour(map, i), expected[i]) << i;

    // A leading place name is dropped from a session's name whatever its case, so WEB api becomes
    // api. A session named just web keeps its name, as nothing else would be left.
    const AgentMap::Place web{u"web"_s, std::nullopt, {}};
    EXPECT_EQ(AgentMapList::sessionLine(web, {u"WEB api"_s, u"Serves it"_s, {}, {}}),
              u"api \u00B7 Serves it"_s);
    EXPECT_EQ(AgentMapList::sessionLine(web, {u"web"_s, u"Leads"_s, {}, {}}),
              u"web \u00B7 Leads"_s);
    EXPECT_EQ(AgentMapList::handoffLine(web, {u"Web ui"_s, u"the endpoints"_s}),
              u"\u2192 ui: the endpoints"_s);
}
