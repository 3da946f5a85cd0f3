/*
 * Checks how a problem sentence and a few facts about the disk become a trouble to show: its kind,
 * text, advice, and whether the index may be set aside. A table of cases runs through one
 * parameterised test, each starting from the facts of a sound index and changing only what
 * matters. Separate tests cover an empty problem sentence, reading SQLite's error code, and
 * looking at folders on the actual disk.
 */
#include "Model/IndexTrouble.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using Kind = IndexTrouble::Kind;

namespace {

// The expected advice below spells this path out, so a change here has to be made there as well.
const QString kFolder = "/data/Quorlen";

// Sets only that the index exists. The other facts keep their defaults, which the cases count on
// to mean writable and not full.
IndexTrouble::Facts sound()
{
    IndexTrouble::Facts facts;
    facts.indexExists = true;
    return facts;
}

// Filled by position in the table, so the order of the fields matters. `name` only labels
// failures.
struct TroubleCase {
    const char* name;
    QString problem;
    IndexTrouble::Facts facts;
    std::optional<Kind> kind;  // none: no trouble of the index
    QString advice;            // the start of what to do
    bool setAside;
};

class IndexTroubles : public ::testing::TestWithParam<TroubleCase> {};

// Compares first whether there is a trouble at all, and stops there if not, so both optionals hold
// a value in the checks after that. The `advice` and `setAside` of a case without a kind are never
// compared.
TEST_P(IndexTroubles, NameTheProblemAndWhatToDo)
{
    const TroubleCase& c = GetParam();
    const auto trouble = IndexTrouble::of(c.problem, c.facts, kFolder);
    ASSERT_EQ(trouble.has_value(), c.kind.has_value()) << c.name;
    if (!trouble) return;
    EXPECT_EQ(trouble->kind, *c.kind) << c.name;
    // The SQL of the failed statement must not reach the user; the "cut off" case carries one to
    // prove it.
    EXPECT_FALSE(trouble->text.contains("while executing")) << c.name;
    // Compares the first 20 characters only, here "Couldn't open the in", because the end of the
    // problem may be cut.
    EXPECT_TRUE(trouble->text.startsWith(c.problem.left(20))) << c.name;
    EXPECT_TRUE(trouble->advice.startsWith(c.advice))
        << c.name << ": " << trouble->advice.toStdString();
    EXPECT_EQ(trouble->setAside, c.setAside) << c.name;
}

// Starts from sound facts, so a case shows just the one thing that differs.
IndexTrouble::Facts with(std::function<void(IndexTrouble::Facts&)> change)
{
    IndexTrouble::Facts facts = sound();
    change(facts);
    return facts;
}

// SQLite keeps the primary code in the low byte of an extended one: 267 is 256 + 11 and counts as
// damaged like 11, and 1032 is 1024 + 8 and counts as read-only like 8. Short advice texts check
// just the opening words. The last two cases share a prefix that isn't about the index, and only
// the full disk makes a trouble of it.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexTroubles,
    ::testing::Values(
        TroubleCase{"cut off",
                    "Couldn't open the index: SQLite error 11: database disk image is malformed "
                    "- while executing `SELECT 1`",
                    sound(), Kind::damaged, "Quorlen's index is damaged. Keep it aside", true},
        TroubleCase{"not a database",
                    "Couldn't open the index: SQLite error 26: file is not a database", sound(),
                    Kind::damaged, "Quorlen's index is damaged.", true},
        TroubleCase{"an extended code keeps its primary one",
                    "Couldn't open the index: SQLite error 267: database disk image is malformed",
                    sound(), Kind::damaged, "Quorlen's index is damaged.", true},
        TroubleCase{"immutable",
                    "Couldn't open the index: SQLite error 8: attempt to write a readonly database",
                    with([](auto& f) {
                        f.indexWritable = false;
                        f.indexReason = "index.sqlite: Operation not permitted";
                    }),
                    Kind::indexReadOnly,
                    "Quorlen can't write its index in /data/Quorlen (index.sqlite: Operation not "
                    "permitted). Make its files writable, then quit Quorlen and start it again.",
                    false},
        TroubleCase{"read only by its code",
                    "Couldn't open the index: SQLite error 1032: attempt to write a readonly "
                    "database",
                    sound(), Kind::indexReadOnly, "Quorlen can't write its index in", false},
        TroubleCase{"read-only folder",
                    "Couldn't open the index: SQLite error 14: unable to open database file",
                    with([](auto& f) {
                        // Code 14 says only that the file couldn't be opened; the facts about the
                        // folder decide the kind, and their reason appears in the advice.
                        f.folderWritable = false;
                        f.folderReason = "Read-only file system";
                    }),
                    Kind::folderReadOnly,
                    "Quorlen can't write in its data folder /data/Quorlen (Read-only file "
                    "system). Make the folder writable, then quit Quorlen and start it again.",
                    false},
        TroubleCase{"full disk by the look",
                    "Couldn't open the index: SQLite error 10: disk I/O error",
                    with([](auto& f) { f.diskFull = true; }), Kind::diskFull,
                    "The disk that holds /data/Quorlen is full, so Quorlen can't save its index. "
                    "Free some space on it, then quit Quorlen and start it again.",
                    false},
        TroubleCase{"full disk by its code",
                    "Couldn't apply the new settings: SQLite error 13: database or disk is full",
                    sound(), Kind::diskFull, "The disk that holds", false},
        TroubleCase{"anything else of the index",
                    "Couldn't open the index: Couldn't read a stored value: bad", sound(),
                    Kind::other, "Quit Quorlen and start it again.", true},
        TroubleCase{"a folder that could not be added", "Couldn't add notes: Permission denied",
                    sound(), std::nullopt, "", false},
        TroubleCase{"a folder that could not be added on a full disk",
                    "Couldn't add notes: No space left on device",
                    with([](auto& f) { f.diskFull = true; }), Kind::diskFull, "The disk that holds",
                    false}));

// SQLite reads a database it cannot write without a word, so the look alone tells.
TEST(IndexTrouble, AnUnwritableIndexIsToldWithoutAProblemSentence)
{
    IndexTrouble::Facts facts = sound();
    // No problem and sound facts must give no trouble, or a healthy index would show a warning.
    EXPECT_EQ(IndexTrouble::of("", facts, kFolder), std::nullopt);
    facts.indexWritable = false;
    facts.indexReason = "index.sqlite-wal: Operation not permitted";
    const auto trouble = IndexTrouble::of("", facts, kFolder);
    ASSERT_TRUE(trouble);
    EXPECT_EQ(trouble->kind, Kind::indexReadOnly);
    EXPECT_EQ(trouble->text, "Quorlen's index can't be written, so nothing you change is kept.");
    // Starts over from sound facts, so that the unwritable index above can't decide the answer for
    // the full disk.
    facts = sound();
    facts.diskFull = true;
    EXPECT_EQ(IndexTrouble::of("", facts, kFolder)->text,
              "The disk that holds Quorlen's index is full.");
}

TEST(IndexTrouble, ReadsTheSqliteCode)
{
    EXPECT_EQ(IndexTrouble::sqliteCode("SQLite error 26: file is not a database"), 26);
    // 778 is 3 * 256 + 10, so the primary code is 10.
    EXPECT_EQ(IndexTrouble::sqliteCode("x SQLite error 778: disk I/O error"), 10);
    EXPECT_EQ(IndexTrouble::sqliteCode("Couldn't create the folder /x"), std::nullopt);
}

TEST(IndexTrouble, LooksAtTheFolderAndTheIndex)
{
    // The "data" folder isn't created here, so the look has to cope with one that doesn't exist
    // yet, as on a first start, and must leave no file behind.
    QTemporaryDir dir;
    const auto fresh =
        IndexTrouble::look(dir.filePath("data"), {dir.filePath("data/index.sqlite")});
    EXPECT_TRUE(fresh.folderWritable);
    EXPECT_FALSE(fresh.diskFull);
    EXPECT_FALSE(fresh.indexExists);
    EXPECT_TRUE(QDir(dir.filePath("data")).isEmpty()) << "the probe is gone";

    // Nothing can be made under /proc, whoever runs the test.
    const auto closed =
        IndexTrouble::look("/proc/self/quorlen", {"/proc/self/quorlen/index.sqlite"});
    EXPECT_FALSE(closed.folderWritable);
    // Only asks that a reason is given, since its wording comes from the system.
    EXPECT_FALSE(closed.folderReason.isEmpty());
}

}  // namespace
