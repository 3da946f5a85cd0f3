/*
 * Drives a save card with real key presses and clicks, then checks the files that come out of it.
 * The fixture puts one text on a fake clipboard, ticks the controller so the text becomes its
 * newest entry, starts a save for that entry and only then builds the form over it. The
 * controller's write callback applies the changes to temporary folders and returns a finished
 * answer, so a test can read the result from disk straight after submitting.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/SaveForm.h"
#include "FakeClipboard.h"
#include "Rows/CardField.h"
#include "Rows/DestinationChip.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"

#include "Support/FixedClock.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Answer = std::expected<qint64, WriteRefusal>;

// A file that can't be opened reads as empty text, so a missing file and an empty one look the
// same to the callers.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A save card over one copy, with watched folders "a" and "b" in temporary folders and writes
// applied to their files at once.
struct SaveFixture {
    // Declared first so that it is destroyed last: the image folder and the files written below
    // live in it until the form and the controller are gone.
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("Images"))};
    std::vector<QString> roots{"a"};
    int writes = 0;
    ClipboardEntry entry;
    std::unique_ptr<SaveForm> form;

    SaveFixture(const QString& copied, std::optional<RootPath> scope,
                std::vector<QString> watched = {"a"})
        : roots(std::move(watched))
    {
        QDir().mkpath(dir.filePath("a"));
        QDir().mkpath(dir.filePath("b"));
        controller.home = dir.path();
        controller.rootFolder = [this](const QString& id) { return dir.filePath(id); };
        controller.rootIds = [this] { return roots; };
        controller.scopes = [] {
            return std::vector<ClipboardController::Scope>{{"Shop", RootPath{"a", "shop"}}};
        };
        // Runs the changes in order, and each file is closed before the next pass, so a second
        // change to the same file starts from what the first one wrote.
        controller.performing = [this](const QString&, const std::vector<FileChange>& changes) {
            ++writes;
            for (const FileChange& change : changes) {
                const QString path = dir.filePath(change.file.root + "/" + change.file.path);
                // An edit is a function from the present text to the new one; when it gives no
                // result, the text is written back as it was.
                QString text = readText(path);
                if (const auto* create = std::get_if<FileChange::Create>(&change.kind))
                    text = create->text;
                else
                    text = std::get<FileChange::Edit>(change.kind).function(text).value_or(text);
                QDir().mkpath(QFileInfo(path).path());
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(text.toUtf8());
            }
            // The promise has to finish before it goes out of scope, as a QPromise destroyed
            // unfinished cancels its future.
            QPromise<Answer> answer;
            answer.start();
            answer.addResult(Answer(1));
            answer.finish();
            return answer.future();
        };
        controller.start();
        clipboard.copy({{ClipTypes::plain, copied.toUtf8()}});
        controller.tick();
        entry = controller.entries().front();
        controller.startSave(entry);
        form = std::make_unique<SaveForm>(entry, controller, std::move(scope));
        form->resize(360, 240);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    GrowingField& field() const { return form->field()->field(); }
    // The wait ends at once when Return started no write, so this also serves tests that expect
    // nothing to be written.
    void submit()
    {
        field().setFocus();
        QTest::keyClick(&field(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !controller.writing(entry.id); }));
    }
};

}  // namespace

// An agent map is titled "Agent map", and saving it twice keeps one section in the file.
TEST(SaveFormTest, AnAgentMapSavedTwiceKeepsOneSection)
{
    const QString map =
        QStringLiteral("\u2423\u2318 Agents \u00B7 lead\nshop\n- docs: Writes help.");
    SaveFixture fixture(map, std::nullopt);
    EXPECT_EQ(fixture.field().text(), "Agent map");
    EXPECT_EQ(fixture.form->verb(), "Create REFERENCE.md");
    fixture.submit();
    // The same form is used again; only the controller's save is started anew before the second
    // Return.
    fixture.controller.startSave(fixture.entry);
    fixture.submit();
    EXPECT_EQ(fixture.writes, 2);
    const QString saved = readText(fixture.dir.filePath("a/REFERENCE.md"));
    // "## " also occurs inside "### ", so a single match rules out deeper headings as well as a
    // second copy of the section.
    EXPECT_EQ(saved.count("## "), 1) << saved.toStdString();
    EXPECT_EQ(fixture.form->verb(), "Save");
    EXPECT_EQ(fixture.form->note(),
              "Adds it as ## Agent map at the end of REFERENCE.md, listed under Saved. The copy "
              "stays.");
}

// The title is the first line with text, cut to 60 characters and "…" from 61 on; with a
// scope the place is named after it, or "This project", and there is no folder menu.
TEST(SaveFormTest, TitlesAndProjectNames)
{
    // One character over the limit, behind an empty line and a line of spaces that must both be
    // skipped.
    const QString line = QString(61, 'x');
    SaveFixture named("\n  \n" + line + "\nmore", RootPath{"a", "shop"});
    EXPECT_EQ(named.field().text(), QString(60, 'x') + "…");
    EXPECT_EQ(named.form->destination(), "Shop › REFERENCE.md");
    EXPECT_EQ(named.form->note(), "Shop has no REFERENCE.md. Create it, with this item?");

    // The fixture's scopes list just a/shop, so a/site has no name to show; the scope still
    // settles the folder although two are watched.
    SaveFixture other("short", RootPath{"a", "site"}, {"a", "b"});
    EXPECT_EQ(other.form->name(), "This project");
    EXPECT_FALSE(static_cast<DestinationChip*>(other.form->card()->destinationChip())->chooses());
}

// With two folders and none remembered the card asks for one: Return writes nothing until a
// folder is picked from the menu, whose missing file turns the verb into "Create …".
TEST(SaveFormTest, AllCopiesAskForAFolder)
{
    SaveFixture fixture("note", std::nullopt, {"a", "b"});
    EXPECT_EQ(fixture.form->destination(), "Choose a folder");
    EXPECT_FALSE(fixture.form->card()->verbButton()->isEnabled());
    fixture.submit();
    EXPECT_EQ(fixture.writes, 0);

    auto* chip = static_cast<DestinationChip*>(fixture.form->card()->destinationChip());
    ASSERT_TRUE(chip->chooses());
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fixture.form->menu() && fixture.form->menu()->isVisible(); }));
    QMenu* menu = fixture.form->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    // The fixture's home is the temporary folder that holds a and b, hence the tilde.
    EXPECT_EQ(menu->actions().at(1)->text(), "~/b");
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(1)).center());
    EXPECT_EQ(fixture.form->destination(), "~/b › REFERENCE.md");
    EXPECT_EQ(fixture.form->verb(), "Create REFERENCE.md");
    EXPECT_TRUE(fixture.form->card()->verbButton()->isEnabled());
    fixture.submit();
    EXPECT_TRUE(readText(fixture.dir.filePath("b/REFERENCE.md")).contains("## note\n"));
}
