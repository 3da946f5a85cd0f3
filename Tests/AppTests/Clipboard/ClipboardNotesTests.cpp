/*
 * Checks the wording and the choices of the clipboard tab through the static functions of
 * ClipboardNotes, with no controller or clipboard. Tables of inputs and expected results cover the
 * block and note shown for a given state and the search over saved items; single calls cover the
 * shorter texts, the access card and the dividers. No state passes between calls, so a new case is
 * a new row or line.
 */
#include "Clipboard/ClipboardNotes.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using Access = ClipboardNotes::Access;
using Show = PanelState::ClipShow;
using Block = ClipboardNotes::Content::Block;

namespace {

// Two rows share this text: keeping copies while closed is off in one, and on in the other but
// without effect because the access rule is to ask.
const QString kProjectNote =
    u"Text copied to the clipboard while this project is in view shows here. Copies made while "
    u"the panel is closed aren't kept."_s;

}  // namespace

// Which block the tab shows and what its note says, for the show choice, the search, the
// copies, the waiting copy, the keep-closed setting, the access rule and the scope.
TEST(ClipboardNotes, TheContentAndItsNote)
{
    // Rows are filled by position, so a field added to or moved in Inputs or Content shifts them
    // all. The search decides before the show choice does: with no copies, questions alone gives
    // "No copies with questions.", while questions with the search x gives "No copies match." The
    // last flag of Content says whether the waiting row is shown.
    const struct {
        ClipboardNotes::Inputs inputs;
        ClipboardNotes::Content content;
    } cases[] = {
        {{Show::all, {}, 0, false, false, Access::alwaysAllow, u"project"_s},
         {Block::note, kProjectNote, false}},
        {{Show::all, {}, 0, false, false, Access::alwaysAllow, u"site"_s},
         {Block::note,
          u"Text copied to the clipboard while this site is in view shows here. Copies made while "
          u"the panel is closed aren't kept."_s,
          false}},
        {{Show::all, {}, 0, false, true, Access::alwaysAllow, u"project"_s},
         {Block::note, u"Text copied to the clipboard while this project is in view shows here."_s,
          false}},
        {{Show::all, {}, 0, false, true, Access::alwaysAllow, {}},
         {Block::note, u"Text copied to the clipboard shows here, with the panel open or closed."_s,
          false}},
        // Keeping copies closed counts only where the system always lets the app read.
        {{Show::all, {}, 0, false, true, Access::ask, {}},
         {Block::note,
          u"Text copied to the clipboard shows here, on any tab, while the panel is open."_s,
          false}},
        {{Show::all, {}, 0, false, true, Access::ask, u"project"_s},
         {Block::note, kProjectNote, false}},
        {{Show::qa, {}, 0, false, false, Access::alwaysAllow, {}},
         {Block::note, u"No copies with questions."_s, false}},
        {{Show::links, {}, 0, false, false, Access::alwaysAllow, {}},
         {Block::note, u"No copies with links or file paths."_s, false}},
        {{Show::qa, u"x"_s, 0, false, false, Access::alwaysAllow, {}},
         {Block::note, u"No copies match."_s, false}},
        {{Show::all, u"x"_s, 0, true, false, Access::alwaysAllow, {}},
         {Block::note, u"No copies match."_s, false}},
        // A waiting copy alone is a list of the waiting row; with copies it leads them, and a
        // narrowed list leaves it out.
        {{Show::all, {}, 0, true, false, Access::ask, {}}, {Block::list, {}, true}},
        {{Show::all, {}, 2, true, false, Access::ask, {}}, {Block::list, {}, true}},
        {{Show::all, u"x"_s, 2, true, false, Access::ask, {}}, {Block::list, {}, false}},
        {{Show::qa, {}, 2, true, false, Access::ask, {}}, {Block::list, {}, false}},
        {{Show::all, {}, 2, false, false, Access::alwaysAllow, {}}, {Block::list, {}, false}},
        {{Show::saved, u"x"_s, 2, true, false, Access::alwaysAllow, {}}, {Block::saved, {}, false}},
    };
    // The expected note serves as the failure message. List and saved rows have none, so for those
    // the printed values have to tell which row failed.
    for (const auto& c : cases)
        EXPECT_EQ(ClipboardNotes::content(c.inputs), c.content) << c.content.note.toStdString();
}

TEST(ClipboardNotes, TheSmallerTexts)
{
    EXPECT_EQ(ClipboardNotes::savedNote({}),
              u"Nothing saved here yet. Save as Reference on a copy keeps it in REFERENCE.md."_s);
    EXPECT_EQ(ClipboardNotes::savedNote(u"a"_s), u"No saved items match."_s);
    // The second argument picks between site and project only when the first is true; otherwise
    // the word is empty.
    EXPECT_EQ(ClipboardNotes::scopeWord(true, true), u"site"_s);
    EXPECT_EQ(ClipboardNotes::scopeWord(true, false), u"project"_s);
    EXPECT_EQ(ClipboardNotes::scopeWord(false, true), QString());
    // The hint to turn the setting on appears only where it would help. With the ask rule the
    // footer leaves it out, even though the setting is on there.
    EXPECT_EQ(ClipboardNotes::footer(true, Access::alwaysAllow),
              u"Text copied to the clipboard shows here, with the panel open or closed."_s);
    EXPECT_EQ(ClipboardNotes::footer(false, Access::alwaysAllow),
              u"Text copied to the clipboard shows here while the panel is open. Turn on Keep "
              u"copies while the panel is closed in Settings \u203A Clipboard."_s);
    EXPECT_EQ(ClipboardNotes::footer(true, Access::ask),
              u"Text copied to the clipboard shows here while the panel is open."_s);

    using Card = ClipboardNotes::Card;
    // Denied access shows its card even with the second argument true, whereas that argument hides
    // the card for the ask rule. The other two rules show no card.
    EXPECT_EQ(ClipboardNotes::card(Access::alwaysDeny, true), Card::denied);
    EXPECT_EQ(ClipboardNotes::card(Access::ask, false), Card::asks);
    EXPECT_EQ(ClipboardNotes::card(Access::ask, true), Card::none);
    EXPECT_EQ(ClipboardNotes::card(Access::alwaysAllow, false), Card::none);
    EXPECT_EQ(ClipboardNotes::card(Access::standard, false), Card::none);

    // At position 0 the flag alone decides on a divider; position 1 has one without the flag.
    EXPECT_FALSE(ClipboardNotes::dividerBefore(0, false));
    EXPECT_TRUE(ClipboardNotes::dividerBefore(0, true));
    EXPECT_TRUE(ClipboardNotes::dividerBefore(1, false));
}

// Every word of the search in the title or the text, in any case; a word made of the end of the
// title and the start of the text does not match.
TEST(ClipboardNotes, SavedItemsMatchEveryWord)
{
    // The third field is the item's line. The values 0 and 4 differ, so the test can name items by
    // it.
    const std::vector<ReferenceFile::Item> items{
        {u"Release notes"_s, u"ship it friday"_s, 0},
        {u"Ports"_s, u"web 8080"_s, 4},
    };
    // The words "notes ship" match across title and text, but "notesship" does not, which it would
    // if the two were joined with nothing between. An empty search and one of blanks alone keep
    // every item.
    const struct {
        QString query;
        std::vector<qsizetype> lines;
    } cases[] = {
        {{}, {0, 4}},           {u"  "_s, {0, 4}},    {u"RELEASE friday"_s, {0}},
        {u"notes ship"_s, {0}}, {u"notesship"_s, {}}, {u"8080 ports"_s, {4}},
        {u"e"_s, {0, 4}},
    };
    // Compares the lines as a sequence, so matches must also keep the order of the items.
    for (const auto& c : cases) {
        std::vector<qsizetype> lines;
        for (const auto& item : ClipboardNotes::matching(items, c.query))
            lines.push_back(item.line);
        EXPECT_EQ(lines, c.lines) << c.query.toStdString();
    }
}
