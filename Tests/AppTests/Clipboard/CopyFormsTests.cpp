/*
 * Drives the clipboard forms through real Qt widgets with mouse and key events, against a fake
 * clipboard, a fixed clock and hand-stepped timers. A fixture puts one copy on the fake clipboard,
 * lets the controller pick it up and shows it as an open row whose details block holds the buttons
 * and the form. Tests read the form state back from that block and the write titles from a list
 * the fixture fills. The thumbnail test skips the fixture and builds its entry and form directly,
 * since it is only about geometry.
 */
#include "Cards/ChoiceRow.h"
#include "Clipboard/CaptureForm.h"
#include "Clipboard/Chip.h"
#include "Clipboard/ClipRow.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopyDetails.h"
#include "Clipboard/OpenThumbnail.h"
#include "Clipboard/SaveForm.h"
#include "Clipboard/SaveToPostForm.h"
#include "FakeClipboard.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/SteppedTimers.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Snapshot/IndexSnapshot.h"

#include "Support/FixedClock.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

using Answer = std::expected<qint64, WriteRefusal>;

// Encodes a one-colour picture of the given size as PNG bytes, so a test can put it on the fake
// clipboard under the image/png type.
QByteArray png(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(0x6a, 0x8f, 0x7a));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The open tile of one copy over a folder with a TODO.md and a site with one draft; every
// write is taken at once.
struct FormsTile {
    // Members are destroyed in reverse order, so the order here matters: the window and its row go
    // before the controller they use, the controller before its clipboard, clock and timers, and
    // the folder last.
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    SteppedTimers timers;
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
    // The controller gets this through a lambda that reads the member at each call, so a test can
    // assign a new snapshot later and the controller sees it from then on.
    std::shared_ptr<IndexSnapshot> snapshot = std::make_shared<IndexSnapshot>();
    // Titles of the writes asked for, in order. Tests compare the whole list, so an unexpected
    // extra write fails too.
    std::vector<QString> writes;
    QWidget window;
    ClipRow* row = nullptr;

    // Handlers and the snapshot are in place before the controller starts, and the copy is made
    // only after that, so the tick finds it with everything ready. The row is built last because
    // it needs an entry.
    explicit FormsTile(QMap<QString, QByteArray> contents)
    {
        QFile todo(dir.filePath("TODO.md"));
        EXPECT_TRUE(todo.open(QIODevice::WriteOnly));
        todo.write("# Tasks\n\n- [ ] old\n");
        todo.close();
        controller.setTimers(timers);
        controller.rootFolder = [this](const QString&) { return dir.path(); };
        controller.snapshot = [this] { return std::shared_ptr<const IndexSnapshot>(snapshot); };
        controller.currentProject = [] { return std::optional(RootPath{"r", ""}); };
        controller.performing = [this](const QString& title, const std::vector<FileChange>&) {
            writes.push_back(title);
            return QtFuture::makeReadyFuture(Answer(1));
        };
        HugoSite site;
        site.ref = RootPath{"r", "blog"};
        site.name = "Blog";
        Post draft;
        draft.file = RootPath{"r", "blog/content/posts/trip.md"};
        draft.title = "Trip";
        draft.isDraft = true;
        site.posts = {draft};
        snapshot->setSites({site});
        controller.start();
        clipboard.copy(std::move(contents));
        controller.tick();
        // The entry is waited for with the event loop running, because it need not be there when
        // the tick returns.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !controller.entries().empty(); }));
        MotionEnvironment::set(&window, timers, [] { return true; });
        ClipRow::Context context;
        // A local pointer captured by value: the row keeps the lambda beyond this constructor, so
        // it must not hold a reference to a local.
        ClipboardController* c = &controller;
        context.details = [c](const ClipboardEntry& entry, QWidget* parent) -> QWidget* {
            CopyDetails::Context forms;
            forms.scope = RootPath{"r", ""};
            return new CopyDetails(entry, *c, std::move(forms), parent);
        };
        row = new ClipRow(entry(), controller, context, &window);
        controller.toggleRow(entry());
        // The toggle happens in the controller, so the row is handed the entry again to follow it.
        row->setEntry(entry());
        window.resize(380, 900);
        row->setFixedWidth(380);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        settle();
    }
    const ClipboardEntry& entry() const { return controller.entries().front(); }
    CopyDetails* details() const { return qobject_cast<CopyDetails*>(row->openBlock()); }
    // Brings the row to rest: steps the timers by 300 ms, then gives the row the height it asks
    // for at width 380. The window has no layout to do this. The second resize is needed because
    // the events handled in between can change that height.
    void settle()
    {
        timers.advance(std::chrono::milliseconds(300));
        row->resize(380, row->heightForWidth(380));
        QApplication::processEvents();
        row->resize(380, row->heightForWidth(380));
    }
    // Finds an action by its text or its accessible name. Null means the details do not offer it,
    // which tests also use as the expected result.
    QAbstractButton* button(const QString& title) const
    {
        for (QAbstractButton* b : details()->actions()->buttons())
            if (b->text() == title || b->accessibleName() == title) return b;
        return nullptr;
    }
};

}  // namespace

// Each button opens its form in place of the details, by a click or by Return or Space on the
// focused button; Escape, Cancel or a done write brings the details back with the keyboard on
// the button.
TEST(CopyFormsTest, TheButtonsOpenTheirFormsAndTheDetailsComeBack)
{
    enum class Open { click, returnKey, space };
    enum class Close { escape, cancel, done };
    struct Case {
        const char* button;
        bool image;
        Open open;
        Close close;
        CopyDetails::Form form;
        // Title of the expected write, read only when the case closes with done.
        const char* write;
    };
    // Together the cases cover each form, each way of opening and each way of closing, though not
    // every combination.
    const Case cases[] = {
        {"Add as Item", false, Open::click, Close::done, CopyDetails::Form::capture, "Add Task"},
        {"Save as Reference", false, Open::returnKey, Close::escape, CopyDetails::Form::save, ""},
        {"Save as Reference", false, Open::click, Close::done, CopyDetails::Form::save,
         "Save as Reference"},
        {"Save to Post\u2026", true, Open::space, Close::cancel, CopyDetails::Form::saveToPost, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FormsTile tile(c.image ? QMap<QString, QByteArray>{{u"image/png"_s, png({320, 200})}}
                               : QMap<QString, QByteArray>{{ClipTypes::plain, "first\nsecond"}});
        ASSERT_NE(tile.details(), nullptr);
        QAbstractButton* opener = tile.button(QString::fromUtf8(c.button));
        ASSERT_NE(opener, nullptr);
        ASSERT_TRUE(opener->isVisible());
        // Closed refers to the form: the row is already open here and showing its details. The
        // form must make the row taller than this, and leaving it must restore exactly this
        // height.
        const int closedHeight = tile.row->heightForWidth(380);
        switch (c.open) {
            case Open::click:
                QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
                break;
            case Open::returnKey:
            case Open::space:
                opener->setFocus(Qt::TabFocusReason);
                QTest::keyClick(opener, c.open == Open::space ? Qt::Key_Space : Qt::Key_Return);
                break;
        }
        // Pressing a button inside the row must not also fold the row.
        EXPECT_TRUE(tile.row->isOpen());
        ASSERT_EQ(tile.details()->formKind(), c.form);
        QWidget* form = tile.details()->form();
        ASSERT_NE(form, nullptr);
        tile.settle();
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(tile.details()->actions()->isVisible());
        // The post form keeps the image chips above it; the others stand alone.
        const bool chips = !tile.details()->imageChips().empty() &&
                           tile.details()->imageChips().front()->isVisible();
        EXPECT_EQ(chips, c.form == CopyDetails::Form::saveToPost);
        // The form's rectangle in row coordinates, so a form cut off by the row's edge fails the
        // check below.
        const QRect inTile(form->mapTo(tile.row, QPoint(0, 0)), form->size());
        EXPECT_TRUE(tile.row->rect().contains(inTile)) << tile.row->height();
        EXPECT_GT(tile.row->height(), closedHeight);

        EditCard* card = nullptr;
        GrowingField* field = nullptr;
        if (auto* capture = qobject_cast<CaptureForm*>(form)) {
            card = capture->card();
            field = &capture->field()->field();
            // The two copied lines arrive as one, with the line break turned into a space.
            EXPECT_EQ(field->text(), u"first second"_s);
        } else if (auto* save = qobject_cast<SaveForm*>(form)) {
            card = save->card();
            field = &save->field()->field();
        } else if (auto* post = qobject_cast<SaveToPostForm*>(form)) {
            card = post->card();
            field = &post->altField()->field();
        }
        // Card and field are set together in each branch, so this check covers both and also
        // catches an unknown form type.
        ASSERT_NE(card, nullptr);
        // Focus may arrive only after some events, and the field must have it before the closing
        // key is sent.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }));
        switch (c.close) {
            case Close::escape:
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            case Close::cancel:
                QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
                break;
            case Close::done:
                QTest::keyClick(field, Qt::Key_Return);
                break;
        }
        // From here on the form, card and field pointers must not be used, as the form has been
        // taken away.
        ASSERT_TRUE(QTest::qWaitFor([&] { return tile.details()->form() == nullptr; }));
        EXPECT_EQ(tile.details()->formKind(), CopyDetails::Form::none);
        EXPECT_EQ(tile.writes,
                  c.close == Close::done ? std::vector<QString>{c.write} : std::vector<QString>{});
        tile.settle();
        EXPECT_TRUE(tile.row->isOpen());
        ASSERT_NE(tile.details()->actions(), nullptr);
        EXPECT_TRUE(tile.details()->actions()->isVisible());
        // Looked up again instead of reusing the opener, so the test does not depend on the
        // earlier button still existing.
        QAbstractButton* back = tile.button(QString::fromUtf8(c.button));
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return back->hasFocus(); }));
        EXPECT_EQ(tile.row->heightForWidth(380), closedHeight);
    }
}

// "Save to Post…" shows only while a draft in scope can take the copy's image.
TEST(CopyFormsTest, SaveToPostOnlyWithADraft)
{
    FormsTile tile(QMap<QString, QByteArray>{{u"image/png"_s, png({80, 80})}});
    EXPECT_NE(tile.button(u"Save to Post\u2026"_s), nullptr);
    // An empty snapshot has no sites and therefore no draft.
    tile.snapshot = std::make_shared<IndexSnapshot>();
    // Folding and reopening the row makes it build its details anew, this time against the empty
    // snapshot.
    tile.controller.toggleRow(tile.entry());
    tile.row->setEntry(tile.entry());
    tile.controller.toggleRow(tile.entry());
    tile.row->setEntry(tile.entry());
    ASSERT_NE(tile.details(), nullptr);
    EXPECT_EQ(tile.button(u"Save to Post\u2026"_s), nullptr);
    // The other action is still found, so the missing one is not just the result of an empty
    // button list.
    EXPECT_NE(tile.button(u"Open"_s), nullptr);
}

// The picture over the post form is as high as its shape asks at the form's width, between 48
// and 320.
TEST(CopyFormsTest, TheThumbnailStaysBetween48And320)
{
    struct Case {
        QSize picture;
        int height;
    };
    // At width 360 a 600 by 4 picture would be 2.4 high and is raised to 48, a 30 by 600 one would
    // be 7200 and is cut to 320, and a 400 by 200 one gets its exact 180.
    const Case cases[] = {{{600, 4}, 48}, {{30, 600}, 320}, {{400, 200}, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture.width());
        QTemporaryDir dir;
        FakeClipboard clipboard;
        FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
        ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
        ClipImage image;
        image.pixels = c.picture;
        image.thumbnail = QImage(c.picture, QImage::Format_RGB32);
        image.thumbnail.fill(Qt::darkGreen);
        image.kind = u"Screenshot"_s;
        ClipboardEntry entry;
        entry.id = QUuid::createUuid();
        entry.media = ClipMedia(image);
        SaveToPostForm form(entry, controller, nullptr, std::nullopt);
        form.resize(360, 600);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        OpenThumbnail* thumbnail = form.thumbnail();
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_EQ(thumbnail->accessibleName(), u"Screenshot"_s);
        EXPECT_EQ(thumbnail->width(), 360);
        EXPECT_TRUE(QTest::qWaitFor([&] { return thumbnail->height() == c.height; }))
            << thumbnail->height();
        // The picture fits inside, at the top leading corner.
        const QRect shown = OpenThumbnail::pictureRect(c.picture, thumbnail->size());
        // A limited height gives the box another shape than the picture, such as 360 by 48 for 600
        // by 4, so the place within it has to be checked.
        EXPECT_EQ(shown.topLeft(), QPoint(0, 0));
        EXPECT_TRUE(thumbnail->rect().contains(shown));
        EXPECT_LE(form.card()->geometry().top(), form.height());
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height, so
        // a card directly below the thumbnail passes.
        EXPECT_GE(form.card()->geometry().top(), thumbnail->geometry().bottom());
    }
    // Width 0 scales to height 0, which the lower limit raises to 48.
    EXPECT_EQ(OpenThumbnail::heightFor({400, 200}, 0), 48);
}
