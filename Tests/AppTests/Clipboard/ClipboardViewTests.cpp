#include "Cards/ChoiceRow.h"
#include "Clipboard/AccessCard.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/ClipboardView.h"
#include "Clipboard/ClipboardViewList.h"
#include "Clipboard/ClipboardViewModel.h"
#include "FakeClipboard.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Panel/ChromeLook.h"
#include "Panel/PanelState.h"
#include "Settings/SettingsType.h"

#include "../Panel/SteppedTimers.h"
#include "Support/FixedClock.h"
#include "Support/Printers.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;
using Access = Platform::Clipboard::Access;

namespace {

const RootPath kShip{u"r1"_s, u"ship"_s};

// The tab over a controller on a fake clipboard, in a window of panel size.
struct Tab {
    QTemporaryDir dir;
    FakeClipboard clipboard;
    FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(10, 0), Qt::UTC)};
    ClipboardController controller{clipboard, clock, ClipImageStore(dir.filePath("images"))};
    SteppedTimers timers;
    PanelState state{
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("panel.json"))), timers};
    Preferences prefs{
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath("app.json"))), {}};
    std::optional<RootPath> place;
    int detailsMade = 0;
    std::unique_ptr<ClipboardView> view;

    explicit Tab(bool details = false, bool later = false)
    {
        controller.start();
        if (!later) build(details);
    }
    void build(bool details = false)
    {
        ClipboardView::Sources sources;
        sources.place = [this] { return place; };
        if (details)
            sources.details = [this](const ClipboardEntry&, QWidget* parent) {
                ++detailsMade;
                auto* block = new QLabel(u"details"_s, parent);
                block->setObjectName(u"details"_s);
                block->setFixedHeight(40);
                return block;
            };
        view = std::make_unique<ClipboardView>(state, controller, prefs, clock, std::move(sources));
        view->resize(360, 600);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void put(const QString& text)
    {
        clipboard.copy({{ClipTypes::plainUtf8, text.toUtf8()}});
        controller.tick();
    }
    QStringList shown() const
    {
        QStringList names;
        if (ClipboardViewList* list = view->list())
            for (ClipRow* tile : list->tiles()) names << tile->accessibleName();
        return names;
    }
    ClipRow* tile(const QString& name) const
    {
        if (ClipboardViewList* list = view->list())
            for (ClipRow* row : list->tiles())
                if (row->accessibleName() == name) return row;
        return nullptr;
    }
    QString open() const
    {
        const auto id = controller.expanded();
        if (!id) return {};
        for (const auto& entry : controller.entries())
            if (entry.id == *id) return entry.original;
        return {};
    }
};

QMenu* popup()
{
    QMenu* menu = nullptr;
    (void)QTest::qWaitFor(
        [&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }, 2000);
    return menu;
}

}  // namespace

// Copies list newest first with a divider between tiles; clicks open a tile, open another and
// close the open one; the keys select and open; the menu removes; all again in the dark.
TEST(ClipboardViewTest, OpenNavigateAndTheContextMenu)
{
    Tab tab(true);
    QAbstractItemModelTester tester(&tab.view->model());
    for (const QString& text : {u"one"_s, u"two"_s, u"three"_s}) tab.put(text);
    ASSERT_EQ(tab.shown(), (QStringList{u"three"_s, u"two"_s, u"one"_s}));
    EXPECT_EQ(tab.view->list()->dividers().size(), 2u);
    EXPECT_EQ(tab.view->model().index(1).data(Qt::AccessibleTextRole).toString(), u"two"_s);
    EXPECT_EQ(tab.view->model().index(1).data(Qt::AccessibleDescriptionRole).toString(),
              u"just now"_s);
    EXPECT_EQ(tab.view->footer(),
              u"Text copied to the clipboard shows here while the panel is open. Turn on Keep "
              u"copies while the panel is closed in Settings \u203A Clipboard."_s);

    for (const bool dark : {false, true}) {
        if (dark) {
            QPalette colours = tab.view->palette();
            colours.setColor(QPalette::Window, QColor(0x26, 0x24, 0x22));
            colours.setColor(QPalette::WindowText, Qt::white);
            tab.view->setPalette(colours);
        }
        const Look look = chromeLook(*tab.view);
        EXPECT_EQ(look.dark, dark);
        QLabel* footer = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                footer = tab.view->findChild<QLabel*>(u"clipboardFooter"_s);
                return footer &&
                       footer->palette().color(QPalette::WindowText) == Palette::faint(look);
            },
            2000));

        // A click opens a tile, a click on another opens that one, a click on the open one
        // closes it; the open tile grows by its details block.
        ClipRow* two = tab.tile(u"two"_s);
        ASSERT_TRUE(two);
        const int closed = two->height();
        QTest::mouseClick(two, Qt::LeftButton, {}, QPoint(20, 10));
        EXPECT_EQ(tab.open(), u"two"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return two->height() > closed; }, 2000));
        EXPECT_TRUE(two->openBlock() && two->openBlock()->isVisible());
        EXPECT_LT(two->openBlock()->geometry().bottom(), two->height());
        // The tile below moved down out of the open tile's way.
        ClipRow* one = tab.tile(u"one"_s);
        ASSERT_TRUE(one);
        EXPECT_GE(one->y(), two->geometry().bottom());
        QTest::mouseClick(one, Qt::LeftButton, {}, QPoint(20, 10));
        EXPECT_EQ(tab.open(), u"one"_s);
        EXPECT_FALSE(two->openBlock());
        QTest::mouseClick(one, Qt::LeftButton, {}, QPoint(one->width() - 4, one->height() - 4));
        EXPECT_EQ(tab.open(), QString());
        EXPECT_TRUE(QTest::qWaitFor([&] { return two->height() == closed; }, 2000));

        // Down from the search selects the first copy, the arrows move the selection, which is
        // where the keyboard and assistive technology are; Return opens it.
        ASSERT_TRUE(tab.view->enterList());
        EXPECT_EQ(QApplication::focusWidget(), tab.tile(u"three"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(QApplication::focusWidget(), tab.tile(u"two"_s));
        EXPECT_TRUE(tab.tile(u"two"_s)->isSelected());
        EXPECT_FALSE(tab.tile(u"three"_s)->isSelected());
        QAccessibleInterface* spoken =
            QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_TRUE(spoken);
        EXPECT_EQ(spoken->text(QAccessible::Name), u"two"_s);
        EXPECT_TRUE(spoken->state().focused);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(tab.open(), u"two"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        EXPECT_EQ(tab.open(), QString());
    }

    // The context menu: copy, and remove.
    ClipRow* one = tab.tile(u"one"_s);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            one->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(one, &event);
    QMenu* menu = popup();
    ASSERT_TRUE(menu);
    QStringList items;
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? u"-"_s : action->text());
    EXPECT_EQ(items, (QStringList{u"Copy"_s, u"-"_s, u"Remove"_s}));
    menu->actions().back()->trigger();
    menu->close();
    EXPECT_EQ(tab.shown(), (QStringList{u"three"_s, u"two"_s}));
    EXPECT_EQ(tab.view->list()->dividers().size(), 1u);
}

// The type of the headline: plain text in the monospaced design at 12/13, two lines of three;
// rich text at 13/13.
TEST(ClipboardViewTest, TheHeadlineType)
{
    Tab tab;
    tab.put(u"first\nsecond\nthird"_s);
    tab.clipboard.copy(
        {{ClipTypes::plainUtf8, "bold words"}, {ClipTypes::html, "<b>bold</b> words"}});
    tab.controller.tick();
    ASSERT_EQ(tab.shown().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.view->list()->width() > 300; }, 2000));
    ClipRow* rich = tab.view->list()->tiles()[0];
    ClipRow* plain = tab.view->list()->tiles()[1];
    EXPECT_EQ(plain->headlineLines().size(), 2);
    EXPECT_TRUE(plain->headlineLines().back().endsWith(u'\u2026'));
    EXPECT_DOUBLE_EQ(plain->headlineFont().pointSizeF(), SettingsType::scaled(12));
    EXPECT_EQ(plain->headlineFont().styleHint(), QFont::TypeWriter);
    EXPECT_DOUBLE_EQ(rich->headlineFont().pointSizeF(), SettingsType::scaled(13));
    EXPECT_NE(rich->headlineFont().styleHint(), QFont::TypeWriter);
    EXPECT_EQ(rich->headlineLines(), QStringList{u"bold words"_s});

    // Tiles not made are measured by their line count alone, which agrees with the layout.
    for (const QString& text : {u"short"_s, u"one\ntwo"_s, u"a\n"_s, QString(300, u'x'),
                                u"words "_s.repeated(30), QString()}) {
        const TileParts::Headline head{TileParts::Face::mono, text, 12, 2};
        EXPECT_EQ(ClipRow::lineCount(head, 280), ClipRow::lines(head, 280).size())
            << text.toStdString();
    }
}

// The notes, the waiting row with its divider rule, the asking card and its "Not Now", the denied
// card, a search and the saved view.
TEST(ClipboardViewTest, NotesTheWaitingRowAndTheAccessCards)
{
    Tab tab;
    EXPECT_EQ(tab.view->note(),
              u"Text copied to the clipboard shows here, on any tab, while the panel is open."_s);
    EXPECT_FALSE(tab.view->accessCard());
    tab.place = kShip;
    tab.view->refresh();
    EXPECT_EQ(tab.view->note(),
              u"Text copied to the clipboard while this project is in view shows here. Copies made "
              u"while the panel is closed aren't kept."_s);
    tab.place.reset();

    // A system that asks: the card until "Not Now", and the copy waits to be read.
    tab.clipboard.accessNow = Access::ask;
    tab.put(u"waiting one"_s);
    ASSERT_TRUE(tab.controller.waiting());
    ASSERT_TRUE(tab.view->accessCard());
    auto* row = tab.view->list()->waitingRow();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title(), u"New copy, text"_s);
    EXPECT_TRUE(tab.view->list()->dividers().empty());
    EXPECT_TRUE(tab.shown().isEmpty());
    const auto& buttons = tab.view->accessCard()->choices()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), u"Not Now"_s);
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    EXPECT_TRUE(tab.controller.accessCardSeen());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tab.view->accessCard(); }, 2000));

    // A click reads it, and its tile opens; the next copy waits above it, a divider between.
    QTest::mouseClick(tab.view->list()->waitingRow(), Qt::LeftButton);
    EXPECT_FALSE(tab.controller.waiting());
    EXPECT_EQ(tab.shown(), QStringList{u"waiting one"_s});
    EXPECT_EQ(tab.open(), u"waiting one"_s);
    tab.put(u"waiting two"_s);
    ASSERT_TRUE(tab.view->list()->waitingRow());
    EXPECT_EQ(tab.view->list()->dividers().size(), 1u);
    EXPECT_LT(tab.view->list()->waitingRow()->y(), tab.tile(u"waiting one"_s)->y());
    // A search leaves the waiting row out, and with it the divider before the first tile.
    tab.state.setQuery(u"one"_s);
    EXPECT_FALSE(tab.view->list()->waitingRow());
    EXPECT_TRUE(tab.view->list()->dividers().empty());
    tab.state.setQuery(u"nothing like it"_s);
    EXPECT_EQ(tab.view->note(), u"No copies match."_s);
    tab.state.setQuery({});

    // Denied: the card with its one button, whatever was dismissed.
    tab.clipboard.accessNow = Access::alwaysDeny;
    tab.controller.tick();
    ASSERT_TRUE(tab.view->accessCard());
    EXPECT_EQ(tab.view->accessCard()->choices()->buttons().size(), 1u);
    EXPECT_EQ(tab.view->accessCard()->choices()->buttons()[0]->text(), u"Open System Settings"_s);
    int opened = 0;
    tab.controller.openPasteSettings = [&] { ++opened; };
    QTest::mouseClick(tab.view->accessCard()->choices()->buttons()[0], Qt::LeftButton);
    EXPECT_EQ(opened, 1);

    tab.state.setClipShow(PanelState::ClipShow::saved);
    EXPECT_EQ(tab.view->note(),
              u"Nothing saved here yet. Save as Reference on a copy keeps it in REFERENCE.md."_s);
    tab.state.setQuery(u"x"_s);
    EXPECT_EQ(tab.view->note(), u"No saved items match."_s);
}

// The saved view lists the place's sections that hold every word of the search; a click on one
// copies it back.
TEST(ClipboardViewTest, TheSavedSectionsOfThePlace)
{
    Tab tab;
    QDir(tab.dir.path()).mkpath(u"work/ship"_s);
    tab.controller.rootFolder = [&](const QString& root) {
        return root == kShip.root ? tab.dir.filePath(u"work"_s) : QString();
    };
    QFile file(tab.dir.filePath(u"work/ship/REFERENCE.md"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ReferenceFile::appending(u"Ports"_s, u"web 8080"_s,
                                        ReferenceFile::newFile(u"Release"_s, u"ship friday"_s))
                   .toUtf8());
    file.close();
    tab.place = kShip;
    tab.state.setClipShow(PanelState::ClipShow::saved);
    const auto titles = [&] {
        QStringList shown;
        for (QAbstractButton* item : tab.view->findChildren<QAbstractButton*>(u"savedItem"_s))
            if (!item->isHidden()) shown << item->text();
        return shown;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return titles() == QStringList{u"Release"_s, u"Ports"_s};
        },
        2000))
        << titles().join(u", "_s).toStdString();
    tab.state.setQuery(u"8080"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles() == QStringList{u"Ports"_s}; }, 2000));
    QTest::mouseClick(tab.view->findChildren<QAbstractButton*>(u"savedItem"_s).back(),
                      Qt::LeftButton);
    EXPECT_EQ(tab.clipboard.data(ClipTypes::plain), "web 8080");
}

// Two hundred held copies make tiles for a screenful and a page only; scrolling to the end makes
// the last ones and lets the first ones go.
TEST(ClipboardViewTest, TilesAreMadeOnlyForTheCopiesInView)
{
    Tab tab(false, true);
    tab.controller.currentProject = [] { return std::optional(kShip); };
    tab.place = kShip;
    for (int i = 0; i < 200; ++i)
        tab.put(u"\u2423\u2318 Questions\n1. Keep copy %1? (yes/no)\n"_s.arg(i));
    tab.build();
    ASSERT_EQ(tab.view->model().rowCount(), 200);
    ClipboardViewList* list = tab.view->list();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->height() > 2000; }, 2000));
    const int page = tab.view->scrollArea()->viewport()->height();
    const auto made = list->tiles();
    ASSERT_FALSE(made.empty());
    const int tileHeight = made.front()->height();
    EXPECT_LE(int(made.size()), 2 * page / tileHeight + 2);
    EXPECT_EQ(list->tile(tab.controller.entries().back().id), nullptr);
    EXPECT_GT(list->height(), 100 * tileHeight);

    QScrollBar* bar = tab.view->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return list->tile(tab.controller.entries().back().id) != nullptr; }, 2000));
    EXPECT_EQ(list->tile(tab.controller.entries().front().id), nullptr);
    EXPECT_LE(int(list->tiles().size()), 2 * page / tileHeight + 2);
}

// Pictures of the tab, empty and with the waiting row over tiles open and closed, in both
// appearances, for a person to look at; only with QUORLEN_SHOTS naming a folder.
TEST(ClipboardViewTest, Screenshots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    for (const bool dark : {false, true}) {
        Tab tab;
        QPalette colours = tab.view->palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        tab.view->setPalette(colours);
        tab.view->setAutoFillBackground(true);
        const QString look = dark ? u"dark"_s : u"light"_s;
        QTest::qWait(20);
        tab.view->grab().save(folder + u"/clipboard-empty-"_s + look + u".png"_s);
        tab.put(u"first copy"_s);
        tab.put(u"second copy\nwith two lines\nand a third one"_s);
        tab.put(u"https://x.org/?utm_source=a"_s);
        tab.put(u"\u2423\u2318 Triage \u00B7 review\n1. Cache\n2. Log\n"_s);
        tab.clipboard.accessNow = Access::ask;
        tab.put(u"waiting"_s);
        tab.controller.toggleRow(tab.controller.entries()[2]);
        QTest::qWait(20);
        tab.view->grab().save(folder + u"/clipboard-tiles-"_s + look + u".png"_s);
    }
}
