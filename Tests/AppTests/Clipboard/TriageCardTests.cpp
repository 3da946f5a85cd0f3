#include "Cards/ChoiceRow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/TriageCard.h"
#include "Clipboard/TriageChip.h"
#include "Clipboard/TriageNoteField.h"
#include "Clipboard/TriagePencil.h"
#include "Clipboard/TriageStatusLine.h"
#include "FakeClipboard.h"
#include "Panel/ChromeLook.h"
#include "Panel/SteppedTimers.h"
#include "Projects/ProgressBar.h"
#include "TaskRows/TriageFoldedLine.h"

#include "Support/FixedClock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPromise>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

using Answer = std::expected<qint64, WriteRefusal>;

// A controller over a fake clipboard whose writes wait until the test answers them, and a
// window holding the card of the newest copy.
struct Sorting {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    std::unique_ptr<ClipboardController> controller;
    std::vector<QString> writes;
    std::vector<std::shared_ptr<QPromise<Answer>>> answers;
    std::optional<RootPath> project = RootPath{u"r"_s, u"app"_s};
    QWidget window;
    TriageCard* card = nullptr;

    Sorting()
    {
        controller = std::make_unique<ClipboardController>(
            clipboard, clock, ClipImageStore(dir.filePath("Clipboard Images")));
        controller->setTimers(timers);
        controller->home = dir.path();
        controller->rootFolder = [this](const QString&) { return dir.path(); };
        controller->currentProject = [this] { return project; };
        controller->scopes = [] {
            return std::vector<ClipboardController::Scope>{{u"app"_s, {u"r"_s, u"app"_s}},
                                                           {u"site"_s, {u"r"_s, u"site"_s}}};
        };
        controller->performing = [this](const QString& title, const std::vector<FileChange>&) {
            writes.push_back(title);
            auto answer = std::make_shared<QPromise<Answer>>();
            answer->start();
            answers.push_back(answer);
            return answer->future();
        };
        controller->start();
        new QVBoxLayout(&window);
        window.resize(420, 600);
    }
    void show(const QString& text)
    {
        clipboard.copy({{ClipTypes::plain, text.toUtf8()}});
        controller->tick();
        card = new TriageCard(entry(), *controller, &window);
        window.layout()->addWidget(card);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    const ClipboardEntry& entry() const { return controller->entries().front(); }
    void answer(Answer result)
    {
        answers.back()->addResult(result);
        answers.back()->finish();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->writing(entry().id); }));
    }
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        // A row built again shows on the next turn of the event loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return widget->isVisible(); }));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

const QString kTriage =
    u"\u2423\u2318 Triage \u00B7 review\n"
    u"1. Cache the index\n"
    u"2. Split the store (slow today; recommended: later)\n"
    u"3. Drop the logs\n"_s;

}  // namespace

// A pick writes once however often it is clicked while the write is out, folds the item into
// its record once the write answered and counts it; the folded line opens the chips again with
// the pick marked, and picking it again takes it back.
TEST(TriageCardTest, pickingWritesOnceFoldsAndTakesBack)
{
    Sorting s;
    s.show(kTriage);
    TriageCard& card = *s.card;
    EXPECT_EQ(card.header()->text(), u"3 to sort"_s);
    EXPECT_EQ(card.chip(1, TriageChoice::later)->state(), (TriageChip::State{false, true}));
    EXPECT_EQ(card.chip(1, TriageChoice::later)->toolTip(), u"Later, recommended"_s);
    EXPECT_EQ(card.statusLine()->label()->text(),
              u"Each choice writes as you pick it. Ctrl+Z takes it back."_s);
    EXPECT_FALSE(card.statusLine()->menuButton()->isVisible());
    EXPECT_FALSE(card.actions()->buttons().at(1)->isEnabled());

    TriageChip* planChip = card.chip(0, TriageChoice::plan);
    s.click(planChip);
    s.click(planChip);
    EXPECT_EQ(s.writes, std::vector<QString>{u"Triage Plan"_s});
    EXPECT_EQ(card.foldedLine(0), nullptr);
    s.answer(1);
    ASSERT_NE(card.foldedLine(0), nullptr);
    EXPECT_EQ(card.foldedLine(0)->record().kind(), TriageRecord::Kind::planned);
    EXPECT_EQ(card.header()->text(), u"2 to sort"_s);
    EXPECT_DOUBLE_EQ(card.bar()->fraction(), 1.0 / 3);
    EXPECT_EQ(card.statusLine()->label()->text(), u"1 written to PLAN.md"_s);
    EXPECT_TRUE(card.actions()->buttons().at(1)->isEnabled());

    // The plan as the write left it, which taking the pick back edits.
    QDir(s.dir.path()).mkdir(u"app"_s);
    QFile plan(s.dir.filePath(u"app/PLAN.md"_s));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("# Plan\n\n## Sorted\n\n- [ ] Cache the index\n");
    plan.close();
    s.click(card.foldedLine(0));
    ASSERT_NE(card.chip(0, TriageChoice::plan), nullptr);
    EXPECT_TRUE(card.chip(0, TriageChoice::plan)->state().on);
    EXPECT_EQ(card.chip(0, TriageChoice::plan)->toolTip(),
              u"Plan: picked. Click to take it back"_s);
    s.click(card.chip(0, TriageChoice::plan));
    ASSERT_EQ(s.writes, (std::vector<QString>{u"Triage Plan"_s, u"Triage"_s}));
    s.answer(2);
    EXPECT_TRUE(s.entry().decided.empty());
    EXPECT_FALSE(card.chip(0, TriageChoice::plan)->state().on);
    EXPECT_EQ(card.header()->text(), u"3 to sort"_s);

    // Drop writes nothing and folds at once, struck through as "Drop".
    s.click(card.chip(2, TriageChoice::drop));
    EXPECT_EQ(s.writes.size(), 2u);
    ASSERT_NE(card.foldedLine(2), nullptr);
    EXPECT_EQ(card.foldedLine(2)->record().place(), u"Drop"_s);
    EXPECT_EQ(card.statusLine()->label()->text(),
              u"Each choice writes as you pick it. Ctrl+Z takes it back."_s);
}

// The pencil opens the item's note field, which takes the keyboard; typing notes the item,
// Return closes it back to a pencil that shows the note; opening another item's note closes
// the first; Copy Summary comes on with a note.
TEST(TriageCardTest, notesOpenTypeAndClose)
{
    Sorting s;
    s.show(kTriage);
    TriageCard& card = *s.card;
    EXPECT_EQ(card.pencil(0)->toolTip(), u"Add a note"_s);
    s.click(card.pencil(0));
    ASSERT_NE(card.noteField(0), nullptr);
    EXPECT_EQ(card.noteField(0)->placeholderText(), u"Note"_s);
    EXPECT_EQ(card.noteField(0)->accessibleName(), u"Note on 1"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card.noteField(0)->hasFocus(); }));
    QTest::keyClicks(card.noteField(0), u"soon"_s);
    EXPECT_EQ(s.entry().notes.at(0), u"soon"_s);
    EXPECT_TRUE(card.noteField(0)->hasFocus());  // typing keeps the field
    EXPECT_TRUE(card.actions()->buttons().at(1)->isEnabled());
    QTest::keyClick(card.noteField(0), Qt::Key_Return);
    EXPECT_EQ(s.controller->editingNote(), std::nullopt);
    ASSERT_NE(card.pencil(0), nullptr);
    EXPECT_EQ(card.pencil(0)->toolTip(), u"soon"_s);

    s.click(card.pencil(0));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return card.noteField(0) && card.noteField(0)->hasFocus(); }));
    s.click(card.pencil(1));
    EXPECT_EQ(card.editing(), 1);
    EXPECT_NE(card.pencil(0), nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return card.noteField(1) && card.noteField(1)->hasFocus(); }));
    EXPECT_EQ(card.editing(), 1);
}

// An unfiled copy offers File Under…, whose pull-down lists the projects; choosing one files
// the copy there by hand, after which the menu reads Move….
TEST(TriageCardTest, fileUnderMenuFilesTheCopy)
{
    Sorting s;
    s.project.reset();
    s.show(kTriage);
    TriageCard& card = *s.card;
    QToolButton* menu = card.statusLine()->menuButton();
    EXPECT_EQ(card.statusLine()->label()->text(),
              u"Not filed under a project yet, for Plan and Later:"_s);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->text(), u"File Under\u2026"_s);
    EXPECT_EQ(menu->popupMode(), QToolButton::InstantPopup);
    QStringList listed;
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!shown) return;
        for (QAction* item : shown->actions()) listed << item->text();
        QTest::keyClick(shown, Qt::Key_Down);
        QTest::keyClick(shown, Qt::Key_Down);
        QTest::keyClick(shown, Qt::Key_Return);
    });
    s.click(menu);
    EXPECT_EQ(listed, (QStringList{u"app"_s, u"site"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.entry().project.has_value(); }));
    EXPECT_EQ(s.entry().project, (RootPath{u"r"_s, u"site"_s}));
    EXPECT_TRUE(s.entry().filedByHand);
    EXPECT_EQ(menu->text(), u"Move\u2026"_s);
    EXPECT_EQ(card.statusLine()->label()->text(),
              u"Each choice writes as you pick it. Ctrl+Z takes it back."_s);
}

// Twelve items end their numbers on one column; under a dark palette the card's parts
// resolve their colours for it.
TEST(TriageCardTest, numbersAlignAndTheDarkPaletteHolds)
{
    Sorting s;
    QString twelve = u"\u2423\u2318 Triage \u00B7 many\n"_s;
    for (int number = 1; number <= 12; ++number)
        twelve += u"%1. idea %1 (recommended: plan)\n"_s.arg(number);
    s.show(twelve);
    TriageCard& card = *s.card;
    const auto right = [&](qsizetype index) {
        QLabel* number = card.number(index);
        const QFontMetrics metrics(number->font());
        return number->mapTo(&s.window, QPoint(number->width(), 0)).x();
    };
    EXPECT_EQ(card.number(2)->text(), u"3."_s);
    EXPECT_EQ(card.number(11)->text(), u"12."_s);
    EXPECT_EQ(right(2), right(11));
    EXPECT_GE(card.number(2)->width(),
              QFontMetrics(card.number(2)->font()).horizontalAdvance(u"12."_s));

    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        if (dark) {
            // The switch builds the card again under an open note field, which closes.
            s.click(card.pencil(1));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return card.noteField(1) && card.noteField(1)->hasFocus(); }));
            QPalette colours = s.window.palette();
            colours.setColor(QPalette::Window, QColor(0x26, 0x24, 0x22));
            colours.setColor(QPalette::WindowText, Qt::white);
            s.window.setPalette(colours);
            EXPECT_EQ(card.editing(), std::nullopt);
            ASSERT_NE(card.pencil(1), nullptr);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(card.findChildren<TriageNoteField*>().size(), 0);
            EXPECT_EQ(card.findChildren<TriagePencil*>().size(), 12);
        }
        const Look look{dark, false};
        EXPECT_EQ(chromeLook(*card.chip(0, TriageChoice::plan)).dark, dark);
        EXPECT_EQ(card.statusLine()->label()->palette().color(QPalette::WindowText),
                  Palette::faint(look));
        EXPECT_EQ(card.header()->palette().color(QPalette::WindowText), Palette::dim(look));
        EXPECT_FALSE(s.window.grab().isNull());
        if (const QString folder = qEnvironmentVariable("QUORLEN_SHOTS"); !folder.isEmpty())
            s.window.grab().save(folder + (dark ? u"/triage-dark.png"_s : u"/triage-light.png"_s));
    }
}
