/*
 * Drives the advanced settings pane with clicks and keys and checks what reaches the preferences,
 * the reset callback and the list of hidden items. The fixture builds the pane on the library and
 * preferences of the controller fixture and counts resets. Preferences are set before show(),
 * while the hidden items arrive after it, so the last test also covers a pane that fills while it
 * is open.
 */
#include "../Tasks/ControllerFixture.h"

#include "Settings/AdvancedSettings.h"
#include "Settings/CappedList.h"
#include "Settings/HiddenSection.h"
#include "Settings/PlusMinus.h"
#include "Settings/SettingsRow.h"
#include "Snapshot/IndexSnapshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class AdvancedPaneTest : public support::ControllerTest {
protected:
    AdvancedSettings& show()
    {
        pane = std::make_unique<AdvancedSettings>(
            *library, [this] { ++resets; }, *preferences);
        pane->resize(700, 1600);
        pane->show();
        // Clicks and focus need a window that is on screen. EXPECT is used because ASSERT returns
        // without a value, which a function returning a reference can't do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        return *pane;
    }

    // Opens the field with the plus button and waits for it to take the focus before typing.
    // Nothing is committed here: the caller ends the entry with Return or Escape.
    void type(const QString& text)
    {
        QTest::mouseClick(pane->plusMinus()->addButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane->newIgnore()->hasFocus(); }));
        QTest::keyClicks(pane->newIgnore(), text);
    }

    // An entry's object name is the ignore text itself; null means that the text isn't listed.
    QWidget* entry(const QString& text) const { return pane->ignores()->findChild<QWidget*>(text); }

    std::unique_ptr<AdvancedSettings> pane;
    int resets = 0;
};

TEST_F(AdvancedPaneTest, IgnoreEntriesAreAddedTrimmedOnceAndRemovedBySelection)
{
    preferences->setGlobalIgnores({u".*"_s, u"node_modules"_s});
    show();
    ASSERT_NE(entry(u".*"_s), nullptr);
    EXPECT_NE(entry(u".*"_s)->findChild<QLabel*>(), nullptr);
    QStringList notes;
    // Collects the names of the entries that carry the note, so the check fails if "node_modules"
    // has it too.
    for (QLabel* label : pane->ignores()->findChildren<QLabel*>())
        if (label->text() == u"Dot folders"_s) notes << label->parentWidget()->objectName();
    EXPECT_EQ(notes, QStringList{u".*"_s});

    type(u" build "_s);
    QTest::keyClick(pane->newIgnore(), Qt::Key_Return);
    EXPECT_TRUE(pane->newIgnore()->isHidden());
    EXPECT_EQ(preferences->globalIgnores(), (QStringList{u".*"_s, u"node_modules"_s, u"build"_s}));
    // A blank text is empty once trimmed and "node_modules" is already listed, so neither adds an
    // entry; the count of 3 below covers both, and the text given up with Escape.
    for (const QString& nothing : {u"   "_s, u"node_modules"_s}) {
        type(nothing);
        QTest::keyClick(pane->newIgnore(), Qt::Key_Return);
    }
    type(u"dist"_s);
    QTest::keyClick(pane->newIgnore(), Qt::Key_Escape);
    EXPECT_TRUE(pane->newIgnore()->isHidden());
    EXPECT_EQ(preferences->globalIgnores().size(), 3);

    QToolButton* minus = pane->plusMinus()->removeButton();
    EXPECT_FALSE(minus->isEnabled());
    QTest::mouseClick(entry(u"node_modules"_s), Qt::LeftButton);
    EXPECT_EQ(pane->selection(), u"node_modules"_s);
    ASSERT_TRUE(minus->isEnabled());
    QTest::mouseClick(minus, Qt::LeftButton);
    EXPECT_EQ(preferences->globalIgnores(), (QStringList{u".*"_s, u"build"_s}));
    EXPECT_EQ(pane->selection(), std::nullopt);
    EXPECT_FALSE(minus->isEnabled());

    // The keyboard reaches an entry and selects it as a click does.
    QWidget* build = entry(u"build"_s);
    // Looked up after the removal, so this also shows that "build" is still listed.
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(build->accessibleName(), u"build"_s);
    build->setFocus();
    QTest::keyClick(build, Qt::Key_Space);
    EXPECT_EQ(pane->selection(), u"build"_s);
}

TEST_F(AdvancedPaneTest, CancelInTheResetQuestionChangesNothing)
{
    show();
    auto* reset = pane->findChild<QPushButton*>(u"reset"_s);
    QTest::mouseClick(reset, Qt::LeftButton);
    ASSERT_NE(pane->confirmation(), nullptr);
    EXPECT_EQ(pane->confirmation()->text(), u"Reset the panel?"_s);
    QTest::mouseClick(pane->confirmation()->findChild<QPushButton*>(u"cancel"_s), Qt::LeftButton);
    // The question goes away through the event loop, so the test waits before asking again. The
    // second question is then fetched anew from the pane.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->confirmation() == nullptr; }));
    EXPECT_EQ(resets, 0);
    QTest::mouseClick(reset, Qt::LeftButton);
    QTest::mouseClick(pane->confirmation()->findChild<QPushButton*>(u"resetPanel"_s),
                      Qt::LeftButton);
    EXPECT_EQ(resets, 1);
}

TEST_F(AdvancedPaneTest, HiddenItemsListWhatWasPutAway)
{
    show();
    auto* hidden = pane->findChild<HiddenSection*>();
    ASSERT_NE(hidden, nullptr);
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    EXPECT_FALSE(hidden->nothing()->isHidden());
    EXPECT_EQ(hidden->nothing()->text(), u"Nothing hidden."_s);
    EXPECT_TRUE(hidden->list()->isHidden());

    fill = [](IndexSnapshot& snapshot) {
        HiddenItems items;
        items.healthChecks = {{RootPath{u"r"_s, u"tools/quill"_s}, u"missingSetup:LICENSE"_s},
                              {RootPath{u"r"_s, u"tools/quill"_s}, u"recency"_s}};
        items.unlinkedTags = {u"garden"_s};
        items.fixtureSites = {RootPath{u"r"_s, u"site/example"_s}};
        snapshot.setHidden(items);
    };
    // `fill` has to be set by now, as starting the library is what brings the snapshot to the
    // pane.
    startLibrary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hidden->list()->isHidden(); }));
    EXPECT_TRUE(hidden->nothing()->isHidden());
    QStringList shown;
    for (SettingsRow* row : hidden->list()->findChildren<SettingsRow*>())
        shown << row->label()->text() + u" | "_s + row->captionLabel()->text() + u" | "_s +
                     static_cast<QPushButton*>(row->control())->text();
    // The order is sites, health checks, then tags, not the order in which they were set above. A
    // site is named by its path, a health check by the last part of its root, so "tools/quill"
    // becomes "quill", and "missingSetup:LICENSE" reads "No LICENSE".
    EXPECT_EQ(shown,
              (QStringList{u"site/example | A test site, not a project | Treat as Project"_s,
                           u"quill | No LICENSE | Show Again"_s, u"quill | Activity | Show Again"_s,
                           u"#garden | Unlinked from its project | Link Again"_s}));
}

}  // namespace
}  // namespace quorlen
