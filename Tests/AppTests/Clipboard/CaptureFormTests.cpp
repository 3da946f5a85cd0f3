#include "Clipboard/CaptureForm.h"
#include "Clipboard/ClipboardController.h"
#include "FakeClipboard.h"
#include "Rows/CardField.h"
#include "Rows/DestinationChip.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Answer = std::expected<qint64, WriteRefusal>;

// A capture card over a copy of a project with TODO.md and PLAN.md, and writes that answer
// when told.
struct CaptureFixture {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC)};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("Images"))};
    std::shared_ptr<IndexSnapshot> snapshot = std::make_shared<IndexSnapshot>();
    std::vector<std::pair<QString, std::vector<FileChange>>> writes;
    std::vector<std::shared_ptr<QPromise<Answer>>> answers;
    std::unique_ptr<CaptureForm> form;

    explicit CaptureFixture(const QByteArray& copied, QStringList files = {"TODO.md", "PLAN.md"})
    {
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("# Tasks\n\n- [ ] old\n");
        }
        controller.rootFolder = [this](const QString&) { return dir.path(); };
        controller.snapshot = [this] { return std::shared_ptr<const IndexSnapshot>(snapshot); };
        controller.currentProject = [] { return std::optional(RootPath{"r", ""}); };
        controller.performing = [this](const QString& title,
                                       const std::vector<FileChange>& changes) {
            writes.emplace_back(title, changes);
            auto answer = std::make_shared<QPromise<Answer>>();
            answer->start();
            answers.push_back(answer);
            return answer->future();
        };
        controller.start();
        clipboard.copy({{ClipTypes::plain, copied}});
        controller.tick();
        const auto entry = controller.entries().front();
        controller.startCapture(entry);
        form = std::make_unique<CaptureForm>(entry, controller);
        form->resize(360, 240);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    GrowingField& field() const { return form->field()->field(); }
    QString title() const { return form->card()->accessibleName(); }
    QString verb() const { return form->card()->verbButton()->text(); }
    // The task file as the first write would leave it.
    QString written() const
    {
        const auto& edit = std::get<FileChange::Edit>(writes.front().second.front().kind);
        return edit.function("# Tasks\n\n- [ ] old\n").value_or(QString());
    }
};

}  // namespace

// A copy of several lines fills the field with one line, and Return adds it as a task at the
// top of the shown file; a second Return while the write is out adds nothing.
TEST(CaptureFormTest, LinesBecomeOneTaskAddedOnce)
{
    CaptureFixture fixture("  first\n\n   second  \t\n");
    EXPECT_EQ(fixture.field().text(), "first second");
    EXPECT_EQ(fixture.title(), "New task in");
    EXPECT_EQ(fixture.form->note(), "Goes at the top of TODO.md as a task. The copy stays.");
    fixture.field().setFocus();
    QTest::keyClick(&fixture.field(), Qt::Key_Return);
    QTest::keyClick(&fixture.field(), Qt::Key_Return);
    ASSERT_EQ(fixture.writes.size(), 1u);
    EXPECT_EQ(fixture.writes.front().first, "Add Task");
    EXPECT_EQ(fixture.writes.front().second.front().file.path, "TODO.md");
    EXPECT_TRUE(fixture.written().contains("\n- [ ] first second #todo\n"));
    fixture.answers.front()->addResult(Answer(1));
    fixture.answers.front()->finish();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fixture.controller.capturing(); }));
}

// The Idea segment retitles the card and its verb; the menu, with two files, checks the shown
// one and picking the other moves the note.
TEST(CaptureFormTest, IdeaAndTheFileMenu)
{
    CaptureFixture fixture("an idea");
    QTest::mouseClick(fixture.form->ideaButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.title(), "New idea in");
    EXPECT_EQ(fixture.verb(), "Add Idea");
    EXPECT_EQ(fixture.form->note(), "Goes at the top of TODO.md as an idea. The copy stays.");
    EXPECT_EQ(fixture.form->ideaButton()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);

    auto* chip = static_cast<DestinationChip*>(fixture.form->card()->destinationChip());
    ASSERT_TRUE(chip->chooses());
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fixture.form->menu() && fixture.form->menu()->isVisible(); }));
    QMenu* menu = fixture.form->menu();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions().at(0)->isChecked());
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(1)).center());
    EXPECT_EQ(fixture.form->note(), "Goes at the top of PLAN.md as an idea. The copy stays.");
    QTest::keyClick(&fixture.field(), Qt::Key_Return);
    ASSERT_EQ(fixture.writes.size(), 1u);
    EXPECT_EQ(fixture.writes.front().first, "Add Idea");
    EXPECT_EQ(fixture.writes.front().second.front().file.path, "PLAN.md");
    EXPECT_TRUE(fixture.written().contains("\n- [ ] an idea #idea\n"));
    EXPECT_FALSE(fixture.written().contains("an idea #idea #todo"));
}

// A blank text keeps the verb off and Return writes nothing, as a task and as an idea; no file
// reads "No task files yet" with no note.
TEST(CaptureFormTest, BlanksAndNoFilesWriteNothing)
{
    CaptureFixture fixture("x");
    for (const bool idea : {false, true}) {
        fixture.form->setIdea(idea);
        fixture.field().selectAll();
        QTest::keyClicks(&fixture.field(), "   ");
        EXPECT_FALSE(fixture.form->card()->verbButton()->isEnabled());
        QTest::keyClick(&fixture.field(), Qt::Key_Return);
    }
    EXPECT_TRUE(fixture.writes.empty());

    CaptureFixture none("x", {});
    EXPECT_FALSE(none.form->shownFile());
    EXPECT_TRUE(none.form->note().isEmpty());
    EXPECT_FALSE(none.form->card()->verbButton()->isEnabled());
}
