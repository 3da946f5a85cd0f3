/*
 * Drives the tile's widgets with simulated clicks and keys, over a controller on a fake clipboard.
 * Tile is the fixture of the widget tests: it puts content on the clipboard, lets the controller
 * take it in, then builds the row and opens it. A test acts on a widget and checks the
 * controller's entry as well as what is drawn. Widgets can be replaced when an entry changes, so
 * tests often ask for them again after a click. Fades run on stepped timers, while effects that
 * arrive on a later event loop turn are waited for.
 */
#include "Cards/ChoiceRow.h"
#include "Clipboard/AgentMapList.h"
#include "Clipboard/Chip.h"
#include "Clipboard/ClipRow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopyDetails.h"
#include "Clipboard/Preview.h"
#include "Clipboard/QuestionCard.h"
#include "Clipboard/QuestionCardChip.h"
#include "Clipboard/QuestionCardPencil.h"
#include "Clipboard/RemoveButton.h"
#include "Clipboard/TransformChips.h"
#include "FakeClipboard.h"
#include "Panel/ChromeLook.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/SteppedTimers.h"

#include "Support/FixedClock.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

// The wording matters to the tests: the first question has to give the chips Tabs and Spaces, the
// second a pencil for a note, and the third, having no choices, a lasting answer field.
const QString kQuestions =
    u"\u2423\u2318 Questions\n1. Tabs or spaces?\n2. Should we ship it?\n3. What else?"_s;
// One place with two sessions and one handoff. The first session shows as its short name and its
// task, so Web api must come out as api and the lane stays out of its line.
const QString kAgents =
    u"\u2423\u2318 Agents \u00B7 lead\nweb (~/code/web)\n  - Web api: Serves it. Lane: api/\n"
    u"    \u2192 Web ui: the endpoints\n  - Web ui: Draws it.\n"_s;

// Both roles change together, dark ground and white text; the other roles keep their values from
// the palette passed in.
QPalette darkPalette(const QPalette& from)
{
    QPalette colours = from;
    colours.setColor(QPalette::Window, QColor(0x26, 0x24, 0x22));
    colours.setColor(QPalette::WindowText, Qt::white);
    return colours;
}

// Closing one popup can uncover another beneath it, so the active one is asked for again until
// none is left.
void closePopups()
{
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

// One copy's open tile over a controller on a fake clipboard.
struct Tile {
    // The order of these members matters. The controller is built from dir, clipboard and clock,
    // so they come first. Destruction runs backwards, so the window and its row, whose details
    // hold a reference to the controller, go before it does.
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
    QWidget window;
    ClipRow* row = nullptr;
    // Read through a lambda whenever motion is asked about, so a test can set it after the tile is
    // built.
    bool reduced = false;

    explicit Tile(const QString& text, bool dark = false)
        : Tile(QMap<QString, QByteArray>{{ClipTypes::plain, text.toUtf8()}}, dark)
    {
    }
    explicit Tile(QMap<QString, QByteArray> contents, bool dark = false)
    {
        // Timers and folder are set before start(), so the controller has them from its first step
        // and agent copies land in the temporary directory.
        controller.setTimers(timers);
        controller.claudeFolder = [this] { return dir.filePath(u"agents"_s); };
        controller.start();
        clipboard.copy(std::move(contents));
        controller.tick();
        // An image is read off the interface thread.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !controller.entries().empty(); }));
        // Set before the row exists, so the row and its details are built under the dark palette.
        if (dark) window.setPalette(darkPalette(window.palette()));
        MotionEnvironment::set(&window, timers, [this] { return reduced; });
        ClipRow::Context context;
        // The lambdas hold this address or this, so a Tile has to stay where it was built.
        ClipboardController* c = &controller;
        context.details = [c](const ClipboardEntry& entry, QWidget* parent) -> QWidget* {
            return new CopyDetails(entry, *c, {}, parent);
        };
        row = new ClipRow(entry(), controller, context, &window);
        // Removing the last copy can reach this slot with no entries left, and entry() would then
        // read the front of an empty list.
        QObject::connect(&controller, &ClipboardController::expandedChanged, row, [this] {
            if (!controller.entries().empty()) row->setEntry(entry());
        });
        // Opens the tile after the connection is made, so the row hears of the change and builds
        // its details.
        controller.toggleRow(entry());
        window.resize(380, 700);
        row->setFixedWidth(380);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    // Needs at least one entry. It looks up the front one on each call, so a test sees the state
    // after its last action.
    const ClipboardEntry& entry() const { return controller.entries().front(); }
    // Null when the row has no open block or the block is of another class.
    CopyDetails* details() const { return qobject_cast<CopyDetails*>(row->openBlock()); }
    void settle()
    {
        // The height follows from the width. Handling pending events can change the layout, so the
        // height is worked out a second time afterwards.
        row->resize(380, row->heightForWidth(380));
        QApplication::processEvents();
        row->resize(380, row->heightForWidth(380));
    }
    // Matches the visible text or the accessible name and gives null when neither fits. The
    // details must have an action row; a copy whose files are gone has none.
    QAbstractButton* button(const QString& title) const
    {
        for (QAbstractButton* b : details()->actions()->buttons())
            if (b->text() == title || b->accessibleName() == title) return b;
        return nullptr;
    }
};

// A failed ASSERT leaves this helper but not the calling test, so a null widget is reported here
// and the test carries on. The click is handled before the call returns.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

}  // namespace

TEST(QuestionCardTest, choosingClearingAndNotesGoThroughTheController)
{
    Tile tile(kQuestions);
    ASSERT_NE(tile.details(), nullptr);
    EXPECT_EQ(tile.details()->kind(), CopyDetailsParts::Kind::questions);
    QuestionCard* card = tile.details()->questionCard();
    ASSERT_NE(card, nullptr);
    // The caption is the copy's first line, so it does not show again.
    EXPECT_EQ(card->caption(), nullptr);

    const auto chips = card->chips(0);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[1]->title(), u"Spaces"_s);
    click(chips[1]);
    EXPECT_EQ(tile.entry().answers.at(0).choice, u"Spaces"_s);
    EXPECT_TRUE(card->chips(0)[1]->isOn());
    EXPECT_FALSE(card->chips(0)[0]->isOn());
    EXPECT_TRUE(tile.row->isOpen());
    // A second click on the chosen chip clears the choice. The chips are fetched anew because the
    // first click may have replaced them.
    click(card->chips(0)[1]);
    // Cleared can mean no answer stored at all or an answer without a choice; both pass.
    EXPECT_EQ(tile.entry().answers.count(0) ? tile.entry().answers.at(0).choice : std::nullopt,
              std::nullopt);
    EXPECT_FALSE(card->chips(0)[1]->isOn());

    // The pencil opens the note field, which takes the keyboard on the next turn.
    QuestionCardPencil* pencil = card->pencil(1);
    ASSERT_NE(pencil, nullptr);
    EXPECT_EQ(pencil->toolTip(), u"Add a note"_s);
    click(pencil);
    // The open editor is named by the copy's id and the question's position from 0, so position 1
    // is the field called Note on 2.
    EXPECT_EQ(tile.controller.editingNote(),
              std::optional(ClipboardController::NoteEditor(tile.entry().id, 1)));
    QLineEdit* field = card->field(1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(card->pencil(1), nullptr);
    EXPECT_EQ(field->accessibleName(), u"Note on 2"_s);
    EXPECT_EQ(field->placeholderText(), u"Note"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
    QTest::keyClicks(field, u"after the release"_s);
    EXPECT_EQ(tile.entry().answers.at(1).note, u"after the release"_s);
    // Typing updates the entry key by key, and the card has to keep this same field meanwhile; a
    // new one would lose the focus and the cursor.
    EXPECT_EQ(card->field(1), field);
    // Return ends the editing on a later turn, hence the wait before the pencil is looked for
    // again.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tile.controller.editingNote(); }));
    ASSERT_NE(card->pencil(1), nullptr);
    EXPECT_EQ(card->pencil(1)->toolTip(), u"after the release"_s);
    EXPECT_EQ(card->pencil(1)->tone(), Palette::Name::text);

    // A question without choices has its answer field always.
    QLineEdit* answer = card->field(2);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->placeholderText(), u"Answer"_s);
    EXPECT_EQ(answer->accessibleName(), u"Answer to 3"_s);
    QTest::keyClicks(answer, u"docs"_s);
    EXPECT_EQ(tile.entry().answers.at(2).note, u"docs"_s);

    // With this choice the three answers come from different sources: a chip, a note and an answer
    // field. The copied text numbers them and leaves out the caption and the questions.
    click(card->chips(0)[0]);
    click(tile.button(u"Copy Answers"_s));
    EXPECT_EQ(QString::fromUtf8(tile.clipboard.data(ClipTypes::plain)),
              u"1. Tabs\n2. after the release\n3. docs"_s);
    EXPECT_TRUE(tile.row->isOpen());
}

TEST(QuestionCardTest, theQAChipTurnsTheCopyIntoTextAndBack)
{
    Tile tile(kQuestions);
    ASSERT_NE(tile.details()->qaChip(), nullptr);
    // Turning Q&A off keeps the question list in the entry but changes the kind of details, so the
    // card gives way to the transform chips. Their first chip is the way back.
    click(tile.details()->qaChip());
    EXPECT_FALSE(tile.entry().qa);
    EXPECT_EQ(tile.details()->kind(), CopyDetailsParts::Kind::transforms);
    TransformChips* chips = tile.details()->transforms();
    ASSERT_NE(chips, nullptr);
    ASSERT_FALSE(chips->chips().empty());
    EXPECT_EQ(chips->chips().front()->title(), u"Q&A"_s);
    EXPECT_FALSE(chips->chips().front()->isOn());
    click(chips->chips().front());
    EXPECT_TRUE(tile.entry().qa);
    EXPECT_NE(tile.details()->questionCard(), nullptr);
}

TEST(TransformChipsTest, chipsToggleTheFormatMenuOpensAndThePreviewSwitches)
{
    Tile tile(u"line one\n    line two"_s);
    TransformChips* chips = tile.details()->transforms();
    ASSERT_NE(chips, nullptr);
    ASSERT_FALSE(chips->chips().empty());
    Chip* first = chips->chips().front();
    // Title and state are saved before the click, because the chip may be gone once the details
    // are redrawn. The test asks only that the first chip flips, whichever transform it is.
    const QString title = first->title();
    const bool wasOn = first->isOn();
    click(first);
    EXPECT_EQ(tile.details()->transforms()->chips().front()->isOn(), !wasOn) << title.toStdString();

    // The preview shows the original after a click, and the result after a second.
    Preview* preview = tile.details()->transforms()->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->original());
    click(preview->textView());
    EXPECT_TRUE(tile.controller.showsOriginal().contains(tile.entry().id));
    EXPECT_TRUE(preview->original());
    click(preview->textView());
    EXPECT_FALSE(preview->original());
}

TEST(TransformChipsTest, theFormatChipOpensItsMenuOnceAFormatIsOn)
{
    Tile tile(u"# Heading\n\n- one\n- two\n"_s);
    TransformChips* chips = tile.details()->transforms();
    ASSERT_NE(chips, nullptr);
    Chip* format = nullptr;
    for (Chip* chip : chips->chips())
        if (chip->title() == u"Markdown"_s || chip->title() == u"Plain"_s ||
            chip->title() == u"Slack"_s)
            format = chip;
    ASSERT_NE(format, nullptr);
    // A format chip without a menu is a plain toggle, so one click turns the format on and a chip
    // with a menu takes its place. If a format is on from the start, the click would open the menu
    // instead.
    if (!format->hasMenu()) {
        click(format);
        for (Chip* chip : tile.details()->transforms()->chips())
            if (chip->hasMenu()) format = chip;
    }
    ASSERT_TRUE(format->hasMenu());
    EXPECT_TRUE(format->isOn());
    // A press without a release is enough to open the menu, which appears on a later turn and so
    // is waited for.
    QTest::mousePress(format, Qt::LeftButton, {}, format->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return format->shownMenu() != nullptr; }));
    QMenu* menu = format->shownMenu();
    QAction* off = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == u"Off"_s) off = action;
    ASSERT_NE(off, nullptr);
    // trigger() runs the action without a mouse, which leaves the menu on screen, so it is closed
    // by hand before the chips are checked.
    off->trigger();
    closePopups();
    EXPECT_TRUE(QTest::qWaitFor([&] {
        const auto now = tile.details()->transforms()->chips();
        return std::ranges::none_of(now, [](Chip* chip) { return chip->hasMenu(); });
    }));
}

TEST(AgentMapListTest, aClickOnTheMapKeepsTheTileOpen)
{
    // The last click closes the tile, so each palette gets a new one.
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        Tile tile(kAgents, dark);
        ASSERT_NE(tile.details(), nullptr);
        AgentMapList* map = tile.details()->agentMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(chromeLook(*map).dark, dark);
        const auto sessions = map->findChildren<QLabel*>(u"agentSession"_s);
        ASSERT_EQ(sessions.size(), 2);
        EXPECT_EQ(sessions[0]->accessibleName(), u"api \u00B7 Serves it"_s);
        const auto dots = map->findChildren<QWidget*>(u"agentDot"_s);
        ASSERT_EQ(dots.size(), 2);
        // The dot stores its palette name as a number. The map's one place stands at position 0
        // and so takes sage, the first colour.
        EXPECT_EQ(dots[0]->property("tone").toInt(), int(Palette::Name::sage));
        // The map has to keep these clicks to itself; if they reached the row, it would close.
        click(sessions[0]);
        click(map);
        EXPECT_TRUE(tile.row->isOpen());
        // The tile's own head still closes it.
        QTest::mouseClick(tile.row, Qt::LeftButton, {}, QPoint(20, 8));
        EXPECT_FALSE(tile.row->isOpen());
    }
}

TEST(CopyDetailsTest, theQuestionCardDrawsInTheDarkPalette)
{
    Tile tile(kQuestions, true);
    QuestionCard* card = tile.details()->questionCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(chromeLook(*card).dark);
    EXPECT_EQ(chromeColor(*card->chips(0)[0], Palette::Name::sage),
              Palette::sage(Look{true, false}));
    // Grabbing the window runs the paint code, so this covers drawing in the dark palette as well
    // as the colour lookups above.
    EXPECT_FALSE(tile.window.grab().isNull());
    // A picture is written only when the variable names a folder; otherwise the test leaves no
    // file behind.
    if (const QString folder = qEnvironmentVariable("QUORLEN_SHOTS"); !folder.isEmpty())
        tile.window.grab().save(folder + u"/questions-dark.png"_s);
}

namespace {

// Catches what the app hands the desktop to open.
class Opened final : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;
public slots:
    // The desktop service calls this slot by its name, so it must stay a slot called open and the
    // class needs its meta object.
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

TEST(CopyDetailsTest, anImageOffersItsChipsOpensInTheViewerAndGoesToAnAgentByPath)
{
    // At 63 pixels wide the picture is one short of what Half Size needs, so JPEG is the sole
    // chip, however tall it is.
    QImage picture(63, 2000, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Tile tile(QMap<QString, QByteArray>{{u"image/png"_s, png}});
    ASSERT_NE(tile.details(), nullptr);
    ASSERT_EQ(tile.details()->kind(), CopyDetailsParts::Kind::media);
    const auto chips = tile.details()->imageChips();
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0]->title(), u"JPEG"_s);
    click(chips[0]);
    EXPECT_TRUE(std::get<ClipImage>(*tile.entry().media).jpeg);
    EXPECT_TRUE(tile.details()->imageChips()[0]->isOn());

    Opened opened;
    // Catches file links so that no viewer starts. The handler points at a local object and is
    // taken away right after the click.
    QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
    click(tile.button(u"Open"_s));
    QDesktopServices::unsetUrlHandler(u"file"_s);
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0].toLocalFile(), std::get<ClipImage>(*tile.entry().media).path);

    click(tile.button(u"Copy for Claude"_s));
    QString pasted;
    // The path reaches the clipboard some time after the click, so the text is polled until it
    // starts with the agents folder.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        pasted = QString::fromUtf8(tile.clipboard.data(ClipTypes::plain));
        return pasted.startsWith(tile.dir.filePath(u"agents"_s));
    })) << pasted.toStdString();
    // JPEG is on, so the name matches the bytes; the folder is the user's alone.
    EXPECT_TRUE(pasted.endsWith(u".jpg"_s)) << pasted.toStdString();
    EXPECT_TRUE(QFileInfo::exists(pasted));
    EXPECT_EQ(QFileInfo(tile.dir.filePath(u"agents"_s)).permissions() & QFile::ReadOther,
              QFile::Permissions());
    EXPECT_EQ(tile.controller.claudeCopied(), tile.entry().id);
    ASSERT_NE(tile.button(u"Copied"_s), nullptr);
    // The paths are this app's own write, not a new copy.
    const auto count = tile.controller.entries().size();
    // Another look at the clipboard would add an entry if the paths passed for something newly
    // copied.
    tile.controller.tick();
    EXPECT_EQ(tile.controller.entries().size(), count);
}

TEST(CopyDetailsTest, filesGoToAnAgentUnderPlainFreeNamesAndOldCopiesGo)
{
    QTemporaryDir dir;
    const QString agents = dir.filePath(u"agents"_s);
    // Two folders let two files share the name notes.md, which forces the second copy to take
    // another one.
    QDir().mkpath(dir.filePath(u"a"_s));
    QDir().mkpath(dir.filePath(u"b"_s));
    for (const char* path : {"a/notes.md", "b/notes.md", "b/R\u00E9sum\u00E9 Final.PDF"}) {
        QFile file(dir.filePath(QString::fromUtf8(path)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QDateTime now = QDateTime::currentDateTime();
    ClipFiles files{{dir.filePath(u"a/notes.md"_s), dir.filePath(u"b/notes.md"_s),
                     dir.filePath(u"gone.txt"_s), dir.filePath(u"b/R\u00E9sum\u00E9 Final.PDF"_s)},
                    std::nullopt};
    // The missing gone.txt is skipped without failing the others. The second notes.md becomes
    // notes-2.md, and the last name loses its accents, capitals and space to become
    // resume-final.pdf.
    const QStringList written = ClipboardController::writeForClaude(files, now, agents, now);
    EXPECT_EQ(written, (QStringList{agents + u"/notes.md"_s, agents + u"/notes-2.md"_s,
                                    agents + u"/resume-final.pdf"_s}));
    // A day later the copies are pruned at the next write.
    const QStringList later = ClipboardController::writeForClaude(
        ClipFiles{{dir.filePath(u"a/notes.md"_s)}, std::nullopt}, now, agents, now.addSecs(86400));
    // The name is notes.md again and not notes-3.md, so the old copies have to go before a free
    // name is picked.
    EXPECT_EQ(later, QStringList{agents + u"/notes.md"_s});
    EXPECT_EQ(QDir(agents).entryList(QDir::Files), QStringList{u"notes.md"_s});
    // A folder that is a link is never written into.
    const QString linked = dir.filePath(u"linked"_s);
    ASSERT_TRUE(QFile::link(dir.filePath(u"a"_s), linked));
    // The link leads to a real folder, yet the result is empty: being a link is enough to refuse.
    EXPECT_TRUE(ClipboardController::writeForClaude(files, now, linked, now).isEmpty());
}

TEST(QuestionCardTest, theNoteFieldFadesInOverAFifthOfASecondWithLessMotion)
{
    using namespace std::chrono_literals;
    Tile tile(kQuestions);
    tile.reduced = true;
    QuestionCard* card = tile.details()->questionCard();
    ASSERT_NE(card, nullptr);
    click(card->pencil(0));
    QLineEdit* field = card->field(0);
    ASSERT_NE(field, nullptr);
    // The fade is an effect on the field itself. It starts at 0 and stays there until the stepped
    // timers move, so no real time slips in.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(field->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->opacity(), 0.0);
    tile.timers.advance(100ms);
    EXPECT_GT(fade->opacity(), 0.0);
    EXPECT_LT(fade->opacity(), 1.0);
    // That makes 250 ms in all, past the 200 ms fade. The effect has to be removed at the end, not
    // left in place at full opacity.
    tile.timers.advance(150ms);
    EXPECT_EQ(field->graphicsEffect(), nullptr);
}

#include "CopyDetailsTests.moc"

TEST(CopyDetailsTest, aFilesCopysMenuRevealsItsFilesUntilTheyAreGone)
{
    QTemporaryDir folder;
    const QString kept = folder.filePath(u"kept.txt"_s);
    const QString moved = folder.filePath(u"moved.txt"_s);
    for (const QString& path : {kept, moved}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray uris = QUrl::fromLocalFile(kept).toEncoded() + "\r\n" +
                            QUrl::fromLocalFile(moved).toEncoded() + "\r\n";
    Tile tile(QMap<QString, QByteArray>{{ClipTypes::uriList, uris}});
    QList<QUrl> revealed;
    tile.controller.revealFile = [&](const QUrl& url) { revealed << url; };
    const auto titles = [&] {
        QStringList shown;
        // The menu is asked for on each call, so the titles follow the files as they are on disk
        // at that moment.
        const auto menu = tile.row->menu();
        for (QAction* action : menu->actions())
            shown << (action->isSeparator() ? u"-"_s : action->text());
        return shown;
    };
    EXPECT_EQ(titles(), (QStringList{u"Copy"_s, u"Copy for Claude"_s, u"-"_s, u"Reveal in Finder"_s,
                                     u"Copy Path"_s, u"-"_s, u"Remove"_s}));
    const auto menu = tile.row->menu();
    for (QAction* action : menu->actions())
        if (action->text() == u"Reveal in Finder"_s) action->trigger();
    // One menu action reveals both files, in the order they were copied.
    EXPECT_EQ(revealed, (QList<QUrl>{QUrl::fromLocalFile(kept), QUrl::fromLocalFile(moved)}));
    ASSERT_NE(tile.button(u"Copy"_s), nullptr);

    // One missing file out of two is enough to take away Copy for Claude and Reveal in Finder.
    ASSERT_TRUE(QFile::remove(moved));
    EXPECT_EQ(titles(), (QStringList{u"Copy"_s, u"-"_s, u"Copy Path"_s, u"-"_s, u"Remove"_s}));
    // Details drawn now have no buttons left.
    tile.controller.toggleRow(tile.entry());
    // Closing and opening again makes the row build new details, which look at the disk afresh.
    // The menu still has Copy, but the details have no action row at all, so button() must not be
    // used from here on.
    tile.controller.toggleRow(tile.entry());
    tile.row->setEntry(tile.entry());
    ASSERT_NE(tile.details(), nullptr);
    EXPECT_EQ(tile.details()->actions(), nullptr);
    EXPECT_TRUE(tile.details()->imageChips().empty());
}

TEST(CopyDetailsTest, theTrashButtonShowsOnTheOpenTileAndRemovesTheCopy)
{
    Tile tile(u"to be removed"_s);
    RemoveButton* trash = tile.row->trashButton();
    ASSERT_NE(trash, nullptr);
    EXPECT_TRUE(trash->isVisible());
    EXPECT_EQ(trash->accessibleName(), u"Remove"_s);
    EXPECT_EQ(trash->size(), QSize(24, 24));
    // A rectangle's right edge is its last pixel, so a 4 pixel gap in a 380 wide row puts it at
    // 380 - 1 - 4 = 375.
    EXPECT_EQ(trash->geometry().topRight(), QPoint(tile.row->width() - 1 - 4, 4));
    EXPECT_EQ(trash->tone(), Palette::Name::dim);
    // Closed and without the pointer, the tile has no trash button.
    QEvent leave(QEvent::Leave);
    // The row is told directly that the pointer has left, so a real pointer resting over the
    // window does not keep the button visible.
    QApplication::sendEvent(tile.row, &leave);
    tile.controller.toggleRow(tile.entry());
    EXPECT_FALSE(trash->isVisible());
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), tile.row->mapToGlobal(QPointF(10, 10)));
    // Hovering alone brings the button back while the tile is still closed.
    QApplication::sendEvent(tile.row, &enter);
    EXPECT_TRUE(trash->isVisible());
    tile.controller.toggleRow(tile.entry());
    // Its empty corner counts as the button too.
    QTest::mouseClick(trash, Qt::LeftButton, {}, QPoint(1, 1));
    // The click removes the one copy, so entry() has nothing to return after this.
    EXPECT_TRUE(tile.controller.entries().empty());
}
