/*
 * Checks how a refused write becomes a message for the user. Each test builds a WriteRefusal,
 * passes it to RefusalText::make with lookups for folder names and locations, and compares the
 * message, the file to open, the detail and the offer to open the settings. Logging and the mount
 * check come in through a System, so the tests touch neither a real log nor real disks. Two tables
 * of cases cover the wording and the mount rule; the single tests cover the exceptions.
 */
#include "Rows/RefusalText.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// A root and a path within it. Having a folder in the path shows which texts use the whole path
// and which only the file name.
const RootPath kTodo{"r", "notes/todo.md"};

// Knows no folder, so messages have to fall back on general words such as "Its folder".
std::optional<QString> noName(const QString&)
{
    return std::nullopt;
}

// The returned system points back to this object, so it must not be used after the object is gone.
struct Logged {
    QStringList lines;
    RefusalText::System system()
    {
        return {.log = [this](const QString& line) { lines << line; }, .mounted = {}};
    }
};

// An unset open means that no file is offered, and an unset detail that there is no further reason
// to show.
struct TextCase {
    const char* name;
    WriteRefusal refusal;
    QString message;
    std::optional<RootPath> open;
    std::optional<QString> detail;
};

class RefusalTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(RefusalTexts, ReadsAsASentence)
{
    const TextCase& c = GetParam();
    Logged log;
    // The empty third argument is the lookup of a folder's location. Without it, an unavailable
    // folder can't lead to an offer of the settings.
    const auto text = RefusalText::make(c.refusal, noName, {}, log.system());
    // This has to stop the test, since the checks below read through the optional.
    ASSERT_TRUE(text) << c.name;
    EXPECT_EQ(text->message, c.message) << c.name;
    EXPECT_EQ(text->open, c.open) << c.name;
    EXPECT_EQ(text->detail, c.detail) << c.name;
    EXPECT_FALSE(text->openSettings) << c.name;
    // A sentence that is recognised leaves no trace in the log; only unknown ones are written
    // there.
    EXPECT_TRUE(log.lines.isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusalTexts,
    ::testing::Values(
        TextCase{"missing",
                 WriteRefusal::missing(kTodo),
                 "No longer in todo.md. Nothing was changed.",
                 kTodo,
                 {}},
        TextCase{"evicted",
                 WriteRefusal::evicted(kTodo),
                 "todo.md isn't downloaded. Nothing was changed.",
                 kTodo,
                 {}},
        TextCase{"unreadable",
                 WriteRefusal::unreadable(kTodo),
                 "Can't change todo.md without touching other text in it. Nothing was changed.",
                 kTodo,
                 {}},
        TextCase{"exists",
                 WriteRefusal::exists(RootPath{"r", "posts/new/index.md"}),
                 "posts/new/index.md already exists. Nothing was created.",
                 RootPath{"r", "posts/new/index.md"},
                 {}},
        TextCase{"changed during write",
                 WriteRefusal::changedDuringWrite(kTodo),
                 "todo.md kept changing while saving. Nothing was changed.",
                 {},
                 {}},
        TextCase{"changed since",
                 WriteRefusal::changedSince(kTodo),
                 "todo.md was edited since. Undoing would lose that edit, so nothing was "
                 "changed.",
                 kTodo,
                 {}},
        TextCase{"changed since read",
                 WriteRefusal::changedSinceRead(kTodo),
                 "todo.md changed on disk while saving. Nothing was changed.",
                 kTodo,
                 {}},
        TextCase{"unavailable",
                 WriteRefusal::rootUnavailable("x"),
                 "Its folder isn't available. Nothing was changed.",
                 {},
                 {}},
        TextCase{"interrupted",
                 WriteRefusal::interrupted({RootPath{"r", "b/PLAN.md"}}),
                 "Couldn't finish. PLAN.md changed while this was being written.",
                 {},
                 {}},
        TextCase{"interrupted, no file",
                 WriteRefusal::interrupted({}),
                 "Couldn't finish. A file changed while this was being written.",
                 {},
                 {}},
        TextCase{"read only",
                 WriteRefusal::readOnly("Quorlen is still catching up."),
                 "Quorlen is still catching up.",
                 {},
                 {}},
        TextCase{"half-written",
                 WriteRefusal::halfWritten(kTodo),
                 "todo.md may be half-written. Choose Restore Original or Keep File on its card, "
                 "then try again.",
                 kTodo,
                 {}},
        TextCase{"failed with a file", WriteRefusal::failed("disk full", kTodo),
                 "Couldn't save todo.md. Nothing was changed.", kTodo, QString("disk full")},
        TextCase{"failed",
                 WriteRefusal::failed("disk full"),
                 "Couldn't save. Nothing was changed.",
                 {},
                 QString("disk full")},
        TextCase{"already done",
                 WriteRefusal::notApplicable(kTodo, "Already done."),
                 "Already done.",
                 {},
                 {}},
        TextCase{"already a priority",
                 WriteRefusal::notApplicable(kTodo, "Already #p2."),
                 "Already #p2.",
                 {},
                 {}},
        TextCase{"focus from heading",
                 WriteRefusal::notApplicable(kTodo, "Its focus comes from its heading, Build."),
                 "Its focus comes from its heading, Build.",
                 {},
                 {}}));

TEST(RefusalText, GivesNoTextForNothingToChangeOrUndo)
{
    Logged log;
    // This sentence shares its refusal kind with "Already done.", which is shown, so the wording
    // alone decides that nothing is said. Callers have to expect an empty result.
    EXPECT_FALSE(RefusalText::make(WriteRefusal::notApplicable(kTodo, "Nothing to change."), noName,
                                   {}, log.system()));
    EXPECT_FALSE(RefusalText::make(WriteRefusal::nothingToUndo(), noName, {}, log.system()));
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(RefusalText, LogsUnrecognisedSentencesAsTheyAre)
{
    // Near misses must not be let through: the first only lacks the full stop of the known
    // "Already #p2." The last holds placeholders, which would be changed on the way if the
    // sentence were used as a format.
    for (const QString& sentence : {QString("Already #p2"), QString("Already snoozed until Mon."),
                                    QString("Odd %1 %s %n sentence.")}) {
        Logged log;
        const auto text = RefusalText::make(WriteRefusal::notApplicable(kTodo, sentence), noName,
                                            {}, log.system());
        ASSERT_TRUE(text);
        EXPECT_EQ(text->message, "This item can't be changed that way.");
        EXPECT_FALSE(text->open);
        EXPECT_EQ(log.lines, QStringList{"Refused on notes/todo.md: " + sentence});
    }
}

TEST(RefusalText, ListsTheCandidatesOfAnAmbiguousItem)
{
    // The middle candidate has no second value and still counts, so the message says 3 and the
    // list is passed on whole.
    const std::vector<Candidate> candidates{{1, "A"}, {5, std::nullopt}, {9, "B"}};
    const auto text = RefusalText::make(WriteRefusal::ambiguous(kTodo, candidates), noName);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->message, "Matches 3 lines in todo.md.");
    EXPECT_EQ(text->candidates, candidates);
    EXPECT_EQ(text->open, kTodo);

    // Two texts that differ only in their candidates must not be equal, or a change in the list
    // could go unnoticed by code that compares them.
    RefusalText other = *text;
    other.candidates.pop_back();
    EXPECT_FALSE(other == *text);
}

TEST(RefusalText, NamesTheFolderTheCallerKnows)
{
    // The name lookup gets the root "x" and returns "~/x", which takes the place of "Its folder"
    // at the start of the sentence.
    const auto text =
        RefusalText::make(WriteRefusal::rootUnavailable("x"),
                          [](const QString& root) { return std::optional<QString>("~/" + root); });
    ASSERT_TRUE(text);
    EXPECT_EQ(text->message, "~/x isn't available. Nothing was changed.");
    EXPECT_FALSE(text->openSettings);  // no location: the settings cannot help
}

// The mounted value is what the fake system answers if asked. It has no effect in the cases with
// an empty mountRoot.
struct MountCase {
    const char* location;
    bool mounted;
    bool openSettings;
    const char* mountRoot;  // the folder asked about; empty when none is
};

class MountRule : public ::testing::TestWithParam<MountCase> {};

TEST_P(MountRule, OffersTheSettingsWhenTheyCanHelp)
{
    const MountCase& c = GetParam();
    QStringList asked;
    // Each folder asked about is recorded, so the test sees not only the answer but also that the
    // question was about the right folder, or never put.
    const RefusalText::System system{.log = {}, .mounted = [&](const QString& root) {
                                         asked << root;
                                         return c.mounted;
                                     }};
    const auto text = RefusalText::make(
        WriteRefusal::rootUnavailable("x"), noName,
        [&](const QString&) { return std::optional(QUrl::fromLocalFile(c.location)); }, system);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->openSettings, c.openSettings) << c.location;
    // The first character of an empty C string is the terminating zero, which is false, so an
    // empty mountRoot means that no question is expected.
    EXPECT_EQ(asked, *c.mountRoot ? QStringList{c.mountRoot} : QStringList{}) << c.location;
}

// The mount folder is /media/user/disk, /run/media/user/disk or /mnt/disk, whatever follows it:
// /mnt/usb/work asks about /mnt/usb. If it isn't mounted, the settings aren't offered; if it is,
// they are. /media/ann is one part too short to be a disk, so like a home folder it is never asked
// about and gets the offer even with mounted false.
INSTANTIATE_TEST_SUITE_P(
    Locations, MountRule,
    ::testing::Values(MountCase{"/media/ann/Backup/notes", false, false, "/media/ann/Backup"},
                      MountCase{"/media/ann/Backup/notes", true, true, "/media/ann/Backup"},
                      MountCase{"/media/ann/Backup", true, true, "/media/ann/Backup"},
                      MountCase{"/run/media/ann/Disk/x", false, false, "/run/media/ann/Disk"},
                      MountCase{"/mnt/usb/work", false, false, "/mnt/usb"},
                      MountCase{"/mnt/usb/work", true, true, "/mnt/usb"},
                      MountCase{"/media/ann", false, true, ""},
                      MountCase{"/home/ann/notes", false, true, ""}));

// The file is optional even within one kind of refusal: a failed write may carry one or not. An
// interrupted write gives none, although it was built with a file, so its message is the only
// place that names it.
TEST(RefusalText, NamesTheFileOfEachRefusal)
{
    EXPECT_EQ(RefusalText::file(WriteRefusal::changedSince(kTodo)), kTodo);
    EXPECT_EQ(RefusalText::file(WriteRefusal::failed("x", kTodo)), kTodo);
    EXPECT_EQ(RefusalText::file(WriteRefusal::failed("x")), std::nullopt);
    EXPECT_EQ(RefusalText::file(WriteRefusal::rootUnavailable("r")), std::nullopt);
    EXPECT_EQ(RefusalText::file(WriteRefusal::interrupted({kTodo})), std::nullopt);
    EXPECT_EQ(RefusalText::file(WriteRefusal::nothingToUndo()), std::nullopt);
}

}  // namespace
