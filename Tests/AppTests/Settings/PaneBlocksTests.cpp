/*
 * Tests the parts the settings panes are built from: switches tied to a preference, groups of rows
 * with outlines drawn around them, the shared style, and the form with its card. Each test puts
 * real widgets in a window and compares what they report with the preferences, the layout or the
 * palette. Rows report their frames to a shared record, from which the overlay derives one outline
 * per group. Those reports follow the layout, so the geometry checks mostly wait for a state
 * instead of reading it at once.
 */
#include "Model/JsonSettingsFormat.h"
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"
#include "Panel/Palette.h"
#include "Panel/Symbols.h"
#include "Settings/GroupOutlinesOverlay.h"
#include "Settings/GroupRows.h"
#include "Settings/PaneIcon.h"
#include "Settings/PreferenceBinding.h"
#include "Settings/SettingsForm.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsSwitch.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

namespace K = PreferenceKeys;

class PaneBlocksTest : public ::testing::Test {
protected:
    // The settings live in the fixture's temporary folder, so a test starts from defaults and
    // never touches the user's own file. The returned object owns the QSettings.
    std::unique_ptr<Preferences> preferences()
    {
        return std::make_unique<Preferences>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath(u"s.json"_s))),
            Preferences::System{});
    }

    // The label has no parent yet; the caller must hand it to a group or layout. The fixed height
    // keeps the row from being stretched when the form is.
    static QLabel* rowOf(int height)
    {
        auto* row = new QLabel(u"row"_s);
        row->setFixedHeight(height);
        return row;
    }

    // The rectangle a widget covers in the form's coordinates.
    static QRectF inForm(const QWidget& widget, QWidget& form)
    {
        // mapTo() needs the form to be an ancestor of the widget, so this works only for rows
        // already added to it.
        return {QPointF(widget.mapTo(&form, QPoint(0, 0))), QSizeF(widget.size())};
    }

    QTemporaryDir dir;
};

TEST_F(PaneBlocksTest, ASwitchFlipsByClickAndSpaceAndFollowsItsSetting)
{
    // Declared before the window so that the switch bound to these preferences is destroyed first.
    auto prefs = preferences();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* quiet = new SettingsSwitch(u"Quiet"_s, u"Fold projects you haven't touched."_s);
    column->addWidget(quiet);
    PreferenceBinding::bind(*quiet, *prefs, K::quietMode);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(quiet->isChecked());

    QTest::mouseClick(quiet, Qt::LeftButton, {}, quiet->switchRect().center());
    EXPECT_TRUE(quiet->isChecked());
    EXPECT_TRUE(prefs->quietMode());
    // The label takes the click as well.
    QTest::mouseClick(quiet, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(prefs->quietMode());

    quiet->setFocus();
    // Focus arrives only once the window is active, and a key sent earlier could miss the switch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet->hasFocus(); }));
    QTest::keyClick(quiet, Qt::Key_Space);
    EXPECT_TRUE(prefs->quietMode());

    // A change made elsewhere shows at once, and is not written back.
    QSignalSpy changed(prefs.get(), &Preferences::changed);
    prefs->setQuietMode(false);
    EXPECT_FALSE(quiet->isChecked());
    // The one signal is that of setQuietMode() itself; a second would mean that the switch had
    // answered by storing the value again.
    EXPECT_EQ(changed.count(), 1);
    // The caption wraps, so at 200 pixels the switch needs more lines, and more height, than at
    // 2000.
    EXPECT_GT(quiet->heightForWidth(200), quiet->heightForWidth(2000));
}

TEST_F(PaneBlocksTest, ASwitchIsACheckBoxNamedByItsLabelForAssistiveTechnologies)
{
    QWidget window;
    auto* dock = new SettingsSwitch(u"Dock to screen edges"_s, std::nullopt, &window);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(dock);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::CheckBox);
    EXPECT_EQ(seen->text(QAccessible::Name), u"Dock to screen edges"_s);
    EXPECT_TRUE(seen->state().checkable);
    EXPECT_FALSE(seen->state().checked);
    ASSERT_NE(seen->actionInterface(), nullptr);
    // Toggled through the accessibility interface and not by a click, which shows that the
    // interface acts on the widget itself; both the switch and the reported state must follow.
    seen->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(dock->isChecked());
    EXPECT_TRUE(seen->state().checked);
    // Strong focus lets the switch be reached by Tab as well as by a click.
    EXPECT_EQ(dock->focusPolicy(), Qt::StrongFocus);
}

TEST_F(PaneBlocksTest, OutlinesFollowTheRowsAsTheyAreLaidOutHiddenAndRemoved)
{
    QWidget form;
    form.resize(500, 700);
    // The overlay is applied while the form is still empty, so it has to pick up groups and rows
    // that are added later.
    GroupOutlinesOverlay* overlay = GroupOutlinesOverlay::apply(form);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(20, 12, 20, 20);
    column->setSpacing(18);
    auto* first = new SettingsGroup(u"Panel"_s, u"How the panel opens."_s);
    QWidget* a = first->add(rowOf(30));
    QWidget* b = first->add(rowOf(30));
    auto* second = new SettingsGroup(u"Projects"_s);
    QWidget* c = second->add(rowOf(40));
    column->addWidget(first);
    column->addWidget(second);
    column->addStretch(1);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->outlines().size() == 2; }));
    // Each outline lies 10 beyond its rows, which is the edge of the group's surface.
    EXPECT_EQ(overlay->outlines()[0], inForm(*first->rows(), form));
    EXPECT_EQ(overlay->outlines()[1], inForm(*second->rows(), form));
    EXPECT_EQ(overlay->outlines()[0].left(), 20);
    // The form is 500 wide with margins of 20 on both sides, which leaves 20 to 480.
    // QRectF::right() is left plus width, without the missing pixel of QRect.
    EXPECT_EQ(overlay->outlines()[0].right(), 480);
    // Group frames are the union of their visible rows, here a and b, and so are smaller than the
    // outline.
    EXPECT_EQ(overlay->rows().groups()[0], inForm(*a, form).united(inForm(*b, form)));
    EXPECT_EQ(first->rows()->findChildren<QWidget*>(u"rowSeparator"_s).size(), 2);

    // A hidden row gives up its frame and its hairline; the group's outline shrinks to the rest.
    b->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return overlay->rows().groups().size() == 2 &&
               overlay->rows().groups()[0] == inForm(*a, form);
    }));
    // This was the second group's only row, so the group drops out of the list until the row is
    // shown again.
    c->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->rows().groups().size() == 1; }));
    c->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->rows().groups().size() == 2; }));
    // A row that goes takes its frame with it; the last row of a group takes the outline.
    second->rows()->removeRow(c);
    // The row list is empty at once, while the overlay catches up later and has to be waited for.
    EXPECT_TRUE(second->rows()->rows().empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay->outlines().size() == 1; }));
    // Row b is still hidden from before, so a is the only one left with a frame.
    EXPECT_EQ(overlay->rows().frames().size(), 1);

    // Rows moved by the layout report their new place.
    b->show();
    // The top margin goes from 12 to 60, which moves the group without changing anything in it.
    // The wait checks the position first, so an outline that still matches the old layout can't
    // pass.
    column->setContentsMargins(20, 60, 20, 20);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return first->y() == 60 && overlay->outlines().size() == 1 &&
               overlay->outlines()[0] == inForm(*first->rows(), form);
    }));
    // The outline begins at the rows and not at the group's top, since the title and caption lie
    // above them.
    EXPECT_EQ(overlay->outlines()[0].top(), first->y() + first->rows()->y());
}

TEST_F(PaneBlocksTest, AssigningTheSameFramesTellsNoOne)
{
    GroupRows rows;
    QSignalSpy changed(&rows, &GroupRows::framesChanged);
    const QUuid id = QUuid::createUuid();
    rows.setFrame(id, QRectF(20, 0, 460, 30));
    rows.setFrame(id, QRectF(20, 0, 460, 30));
    rows.setFrames(rows.frames());
    rows.removeFrame(QUuid::createUuid());
    // Only the first of the four calls changes anything. Setting an equal frame, assigning the
    // frames already held and removing an unknown id must stay silent, or every layout pass could
    // set off another repaint.
    EXPECT_EQ(changed.count(), 1);
    // A row outside any form measures nothing.
    QWidget loose;
    SurfaceRows surface(&loose);
    surface.addRow(rowOf(30));
    EXPECT_EQ(GroupRows::of(*surface.rows().front()), nullptr);
}

TEST_F(PaneBlocksTest, TheStyleGivesTheTreeItsFontTintControlsAndTextLevels)
{
    // The palette belongs to the whole application, so it is kept here and put back at the end for
    // the tests that follow.
    const QPalette before = QApplication::palette();
    // The styled tree lies inside a window, as a page of the settings window does.
    QWidget window;
    auto* holder = new QVBoxLayout(&window);
    auto* styled = new QWidget;
    holder->addWidget(styled);
    QWidget& page = *styled;
    auto* column = new QVBoxLayout(&page);
    auto* button = new QPushButton(u"Reset…"_s);
    auto* row = new SettingsRow(u"Reset"_s, u"Start over."_s, button);
    column->addWidget(row);
    SettingsStyle::apply(page);
    // Applying the style again hands back the one already there, and a control deep inside the
    // tree finds the same one through its parents.
    EXPECT_EQ(SettingsStyle::apply(page), SettingsStyle::of(*button));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const Look light = Look::of(QApplication::palette(), false);
    EXPECT_EQ(page.font().pointSizeF(), SettingsType::settings(14));
    EXPECT_EQ(row->label()->font().pointSizeF(), SettingsType::settings(14));
    EXPECT_EQ(page.palette().color(QPalette::Highlight), Palette::sage(light));
    EXPECT_EQ(row->label()->palette().color(QPalette::WindowText), Palette::text(light));
    EXPECT_EQ(row->captionLabel()->palette().color(QPalette::WindowText), Palette::dim(light));
    EXPECT_GE(button->minimumHeight(), SettingsStyle::controlHeight());
    // The button shows "Reset…" but is announced without the ellipsis.
    EXPECT_EQ(button->accessibleName(), u"Reset"_s);

    // A change of appearance recolours every level.
    QPalette dark = before;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    QApplication::setPalette(dark);
    const Look night = Look::of(dark, false);
    // Makes sure the new look really is dark; otherwise the wait below could be met by the light
    // colours that are already set.
    ASSERT_TRUE(night.dark);
    // The new palette reaches the styled tree through events, so the highlight is polled before
    // the caption's colour is read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return page.palette().color(QPalette::Highlight) == Palette::sage(night); }));
    EXPECT_EQ(row->captionLabel()->palette().color(QPalette::WindowText), Palette::dim(night));
    QApplication::setPalette(before);
}

TEST_F(PaneBlocksTest, EveryPaneHasASymbolOfItsOwn)
{
    // The symbol's name is printed on failure, as the loop gives no other hint which pane lacks
    // one.
    for (const SettingsTab tab : SettingsTabs::shown())
        EXPECT_TRUE(Symbols::known(PaneIcon::symbol(tab))) << PaneIcon::symbol(tab).toStdString();
    EXPECT_TRUE(Symbols::known(u"info.circle"_s));
    // A form opens with the pane's card and keeps its groups in order.
    SettingsForm form(SettingsTab::general);
    SettingsGroup* panel = form.addGroup(u"Panel"_s);
    SettingsGroup* updates = form.addGroup(u"Updates"_s);
    // findChildren() returns siblings in the order they were added to their parent, so this shows
    // that the form keeps the order of the addGroup() calls.
    const auto groups = form.findChildren<SettingsGroup*>();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0], panel);
    EXPECT_EQ(groups[1], updates);
    EXPECT_NE(form.card(), nullptr);
}

}  // namespace
}  // namespace quorlen
