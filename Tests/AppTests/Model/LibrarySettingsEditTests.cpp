/*
 * Runs a Library's edits to a watched folder and reads the outcome back from disk: ignore
 * patterns, task formats and followed links in .quorlen.toml, and files moved to the Trash. The
 * fixture starts the library over a FakeEngine with one folder, r1, and waits until it is listed.
 * A test then awaits an edit, where nullopt means it was not refused, and parses the settings file
 * with RootConfig to see what it now says. The engine's calls show under which label the write was
 * made and which folders were added or removed.
 */
#include "FakeEngine.h"

#include "Config/ConfigEditor.h"
#include "Config/RootConfig.h"
#include "Model/Library.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

// A live library over a fake engine watching one temporary folder, "r1".
class SettingsEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this](const QString&, const IndexSettings&) -> Library::EngineResult {
                auto made = std::make_unique<FakeEngine>(clock);
                RootInfo info;
                info.id = "r1";
                info.url = QUrl::fromLocalFile(watched.path());
                made->roots = {info};
                engine = made.get();
                return made;
            },
            Library::System{
                .beep = {},
                .chooseLinkTarget =
                    [this](const FolderLink&) { return QtFuture::makeReadyFuture(chosen); },
                .folderName = {}});
        library->start(IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {}));
        // root() takes the front of this list, so the folder must be in it before a test body
        // runs.
        settle([this] { return library->roots().size() == 1; });
        drain();
    }

    const Library::Root& root() const { return library->roots().front(); }
    // A missing file reads as an empty string, the same as an empty one.
    QString config() const { return read(watched.filePath(".quorlen.toml")); }
    static QString read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void writeConfig(const QString& text)
    {
        QFile file(watched.filePath(".quorlen.toml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    QTemporaryDir data;
    QTemporaryDir watched;
    FixedClock clock{kStart};
    std::unique_ptr<Library> library;
    // Borrowed from the library, which owns the engine once the factory has returned it.
    FakeEngine* engine = nullptr;
    // The answer given when the library asks for a link's target. It is read at the moment of
    // asking, so set it before calling follow; an empty optional means the choice was cancelled.
    std::optional<QUrl> chosen;
};

}  // namespace

TEST(LibraryIgnoreEdit, AppliedShowsTheListAsItWillBe)
{
    const QStringList list{"a", "b", "c"};
    // The first list holds what is added, the second what is removed. One for one, x takes the
    // place of b.
    EXPECT_EQ((Library::IgnoreEdit{{"x"}, {"b"}}.applied(list)), (QStringList{"a", "x", "c"}));
    // zz is not in the list, so there is no place to take over and x goes to the end.
    EXPECT_EQ((Library::IgnoreEdit{{"x"}, {"zz"}}.applied(list)),
              (QStringList{"a", "b", "c", "x"}));
    // c is listed already and must not appear twice: a and b go, c stays and d joins the end.
    EXPECT_EQ((Library::IgnoreEdit{{"c", "d"}, {"a", "b"}}.applied(list)), (QStringList{"c", "d"}));
    EXPECT_EQ((Library::IgnoreEdit{{}, {"a", "c"}}.applied(list)), (QStringList{"b"}));
}

TEST_F(SettingsEditTest, AnIgnoreOnAFolderWithoutSettingsCreatesTheFile)
{
    int notified = 0;
    QObject::connect(library.get(), &Library::ignoreEditsChanged, [&] { ++notified; });
    EXPECT_EQ(await(library->editIgnores(root(), {"build/"}, {})), std::nullopt);
    EXPECT_TRUE(engine->calls.contains("perform Add Ignore"));
    EXPECT_EQ(config(), ConfigEditor::newFile("ignore", {"build/"}));
    EXPECT_EQ(RootConfig::parse(config()).ignore, QStringList{"build/"});
    EXPECT_TRUE(library->ignoreEdits().isEmpty());
    // One edit signals twice, and by the end no edit is left pending in ignoreEdits.
    EXPECT_EQ(notified, 2);

    // One for one: replaced where it stood.
    EXPECT_EQ(await(library->editIgnores(root(), {"dist/"}, {"build/"})), std::nullopt);
    EXPECT_TRUE(engine->calls.contains("perform Edit Ignore"));
    EXPECT_EQ(RootConfig::parse(config()).ignore, QStringList{"dist/"});

    EXPECT_EQ(await(library->editIgnores(root(), {"a", "b"}, {})), std::nullopt);
    // The list is now dist/, a, b, so taking out a and dist/ in one edit leaves b. The label
    // follows the content of the edit: additions alone are Add Ignore, a swap is Edit Ignore and
    // removals alone are Remove Ignore.
    EXPECT_EQ(await(library->editIgnores(root(), {}, {"a", "dist/"})), std::nullopt);
    EXPECT_TRUE(engine->calls.contains("perform Remove Ignore"));
    EXPECT_EQ(RootConfig::parse(config()).ignore, QStringList{"b"});

    // Undone like any other write.
    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    // Just the last write is taken back: both removed patterns return to their old places, while
    // the earlier swap of build/ for dist/ stands.
    EXPECT_EQ(RootConfig::parse(config()).ignore, (QStringList{"dist/", "a", "b"}));
}

TEST_F(SettingsEditTest, PatternsAndLinkNamesCannotAddKeys)
{
    // Written without escaping, the quote and bracket would close the ignore list early and the
    // next line would become a follow key of its own. The pattern must come back whole, newlines
    // and last backslash included, with follow still empty.
    const QString hostile = "x\"]\nfollow = [\"/etc\"]\n\\";
    EXPECT_EQ(await(library->editIgnores(root(), {hostile}, {})), std::nullopt);
    const RootConfig read = RootConfig::parse(config());
    EXPECT_EQ(read.ignore, QStringList{hostile});
    EXPECT_TRUE(read.follow.isEmpty());
    EXPECT_TRUE(read.problems.isEmpty());

    QTemporaryDir target;
    // The same for a link's name, this time trying to bring in a second ignore key. The name is
    // stored with a slash added, and the ignore list from the first half must not change.
    const QString link = "odd\"\nignore = [\"*\"]";
    chosen = QUrl::fromLocalFile(target.path());
    EXPECT_EQ(await(library->follow(
                  FolderLink{link, chosen.value(), FolderLink::State::notFollowed()}, root())),
              std::nullopt);
    const RootConfig after = RootConfig::parse(config());
    EXPECT_EQ(after.follow, QStringList{link + "/"});
    EXPECT_EQ(after.ignore, QStringList{hostile});
}

TEST_F(SettingsEditTest, FormatsAreAddedFixedAndRemoved)
{
    EXPECT_EQ(await(library->editFormats(
                  root(),
                  Library::FormatEdit::add("notes/*.md", TaskShape::checkboxList, ItemKind::todo))),
              std::nullopt);
    EXPECT_TRUE(engine->calls.contains("perform Add Format"));
    EXPECT_EQ(config(), ConfigEditor::newFile(QString("notes/*.md"), TaskShape::checkboxList,
                                              ItemKind::todo));
    ASSERT_EQ(RootConfig::parse(config()).taskEntries.size(), 1u);

    // A copy from before the format is changed to taggedLines. Removing by this older copy still
    // works below, while stale, which differs from it in the glob alone, is refused as
    // notApplicable.
    const auto entry = RootConfig::parse(config()).taskEntries[0];
    EXPECT_EQ(await(library->editFormats(
                  root(), Library::FormatEdit::readAs(TaskShape::taggedLines, entry))),
              std::nullopt);
    EXPECT_TRUE(engine->calls.contains("perform Fix Format"));
    RootConfig::TaskEntry stale = entry;
    stale.glob = "other/*.md";
    const auto refused = await(library->editFormats(root(), Library::FormatEdit::remove(stale)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, WriteRefusal::Kind::notApplicable);
    EXPECT_EQ(await(library->editFormats(root(), Library::FormatEdit::remove(entry))),
              std::nullopt);
    EXPECT_TRUE(RootConfig::parse(config()).taskEntries.empty());
}

TEST_F(SettingsEditTest, FollowingALink)
{
    QTemporaryDir target;
    ASSERT_TRUE(QFile::link(target.path(), watched.filePath("alias")));
    const FolderLink link{"docs", QUrl::fromLocalFile(target.path()),
                          FolderLink::State::notFollowed()};

    // Cancelling is not an error: the result is nullopt, but no folder is added.
    chosen.reset();
    EXPECT_EQ(await(library->follow(link, root())), std::nullopt);
    EXPECT_TRUE(engine->calls.filter("addRoot").isEmpty()) << "cancelled";

    QTemporaryDir elsewhere;
    chosen = QUrl::fromLocalFile(elsewhere.path());
    EXPECT_EQ(await(library->follow(link, root())),
              "That isn't where docs/ points. Choose " + target.path() + ".");

    // Chosen through another link to the same folder: accepted.
    chosen = QUrl::fromLocalFile(watched.filePath("alias"));
    EXPECT_EQ(await(library->follow(link, root())), std::nullopt);
    // The folder counts as being added until adding() is empty, so wait before counting the calls.
    settle([&] { return library->adding().isEmpty(); });
    // One call after three attempts: neither the cancelled choice nor the wrong folder reached the
    // engine.
    EXPECT_EQ(engine->calls.filter("addRoot").size(), 1);
    EXPECT_TRUE(engine->calls.contains("perform Follow Link"));
    EXPECT_EQ(RootConfig::parse(config()).follow, QStringList{"docs/"});

    // Listed already but not granted: added, the file untouched.
    const QString before = config();
    const FolderLink listed{"more", QUrl::fromLocalFile(target.path()),
                            FolderLink::State::followedNotGranted()};
    chosen = QUrl::fromLocalFile(target.path());
    EXPECT_EQ(await(library->follow(listed, root())), std::nullopt);
    EXPECT_EQ(config(), before);

    // Unfollowing a followed link stops watching its folder and takes it out of the file.
    const FolderLink followed{"docs", QUrl::fromLocalFile(target.path()),
                              FolderLink::State::followed("f1")};
    // The id held in the link's state, f1, is the one passed to removeRoot. The follow list ends
    // up empty because "more" was never written to the file.
    EXPECT_EQ(await(library->unfollow(followed, root())), std::nullopt);
    settle([&] { return engine->calls.contains("removeRoot f1"); });
    EXPECT_TRUE(RootConfig::parse(config()).follow.isEmpty());

    // With the settings file gone there is no entry to take out, and unfollow reports that instead
    // of creating a new file.
    QFile::remove(watched.filePath(".quorlen.toml"));
    EXPECT_EQ(await(library->unfollow(followed, root())), "Couldn't change .quorlen.toml.");
}

TEST_F(SettingsEditTest, TrashThenUndoPutsTheFileBack)
{
    QTemporaryDir xdg;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The Trash lies under XDG_DATA_HOME, so this keeps the test out of the user's own. The
    // variable belongs to the whole process and has to be put back at the end.
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    ASSERT_TRUE(QDir(watched.path()).mkdir("notes"));
    const QString file = watched.filePath("notes/old.md");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("bye\n");
    }
    EXPECT_EQ(await(library->trash(RootPath{"r1", "notes/old.md"})), std::nullopt);
    EXPECT_FALSE(QFile::exists(file));
    // A trashed file has two parts, the file itself and a .trashinfo record beside it. Undo must
    // clear both, or the Trash would list a file it no longer holds.
    const QString trashed = xdg.filePath("Trash/files/old.md");
    const QString info = xdg.filePath("Trash/info/old.md.trashinfo");
    EXPECT_TRUE(QFile::exists(trashed));
    EXPECT_TRUE(QFile::exists(info));
    EXPECT_TRUE(library->interrupted().empty());

    EXPECT_EQ(await(library->undoLast()), std::nullopt);
    EXPECT_EQ(read(file), "bye\n");
    EXPECT_FALSE(QFile::exists(trashed));
    EXPECT_FALSE(QFile::exists(info));
    // Null means the variable was not set at all, which differs from set but empty, so it is
    // removed again and not set to "".
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
}

TEST_F(SettingsEditTest, TrashOnlyMovesWhatLiesInsideTheFolder)
{
    QTemporaryDir outside;
    {
        QFile f(outside.filePath("x.md"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(outside.path(), watched.filePath("out")));
    const QString unavailable = "Its folder isn't available.";
    // Both temporary folders lie side by side in the system's temporary folder, so ../ with this
    // name leads to an x.md that exists. The refusal must come from where the file lies, not from
    // its absence.
    const QString outsideName = QFileInfo(outside.path()).fileName();
    // The empty path and "." name the watched folder itself, the next two climb out of it with
    // "..", and the last leaves it through the link made above.
    for (const QString& path : {QString(""), QString("."), QString("../") + outsideName + "/x.md",
                                QString("notes/../../x.md"), QString("out/x.md")})
        EXPECT_EQ(await(library->trash(RootPath{"r1", path})), unavailable) << path.toStdString();
    EXPECT_EQ(await(library->trash(RootPath{"gone", "x.md"})), unavailable);
    EXPECT_TRUE(QFile::exists(outside.filePath("x.md")));
    EXPECT_TRUE(QDir(watched.path()).exists());

    // This path lies inside the folder, so it passes the check on place and fails at the move,
    // with a different message.
    const auto missing = await(library->trash(RootPath{"r1", "no-such.md"}));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->startsWith("Couldn't move it to the Trash: ")) << missing->toStdString();
}
