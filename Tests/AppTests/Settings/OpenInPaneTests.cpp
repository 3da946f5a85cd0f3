/*
 * Exercises the pane that chooses which editor opens code, Markdown and single projects. The
 * fixture builds a fake applications folder with two editors and one watched root with two
 * projects, and the pane is made from the library, the preferences and the installed apps. Choices
 * are made through the widgets and then checked in the preferences; changes to the preferences are
 * in turn expected to show up in the rows. Tests that need projects start the library before
 * showing the pane. The last test calls the choosing rules directly, without a window.
 */
#include "../Open/OpenFixture.h"
#include "../Tasks/ControllerFixture.h"
#include "../Tasks/ListFixture.h"

#include "Model/JsonSettingsFormat.h"
#include "Open/InstalledApps.h"
#include "Settings/CappedList.h"
#include "Settings/OpenInChoices.h"
#include "Settings/OpenInSettings.h"
#include "Settings/PlusMinus.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsSwitch.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

class OpenInPaneTest : public support::ControllerTest {
protected:
    // The desktop entries are written before InstalledApps is built on their folders. The two
    // projects are listed with 10 ahead of 2 on purpose, so that a sorted result can't come from
    // the input order.
    OpenInPaneTest()
    {
        const QString applications = tree.dataHome() + u"/applications"_s;
        tree.app(applications, u"code.desktop"_s, u"Visual Studio Code"_s, u"code %F"_s);
        tree.app(applications, u"dev.zed.Zed.desktop"_s, u"Zed"_s, u"zed %U"_s);
        apps = std::make_unique<InstalledApps>(tree.dirs());
        RootInfo root;
        root.id = u"r"_s;
        root.url = QUrl::fromLocalFile(data.path());
        roots = {root};
        projects = {support::project(u"r"_s, u"p10"_s, u"project 10"_s, {Project::Signal::git}),
                    support::project(u"r"_s, u"p2"_s, u"Project 2"_s, {Project::Signal::git})};
    }

    // Waits for ready() as well as for the window, because the combo boxes and rows are read right
    // after this returns.
    OpenInSettings& show()
    {
        pane = std::make_unique<OpenInSettings>(*library, *preferences, *apps);
        pane->resize(700, 1200);
        pane->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return pane->ready(); }));
        return *pane;
    }

    // Project editors are stored under the project's absolute path; cleaning the base keeps the
    // keys built here in the same form.
    QString folder(const QString& path) const { return QDir::cleanPath(data.path()) + u'/' + path; }

    // A separator takes a place in the box too and reads as an empty string, so the expected lists
    // contain one.
    static QStringList items(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
        return texts;
    }

    // The pane is built on references to the apps, so it is declared after them and destroyed
    // first.
    test::XdgTree tree;
    std::unique_ptr<InstalledApps> apps;
    std::unique_ptr<OpenInSettings> pane;
};

TEST_F(OpenInPaneTest, NothingStoredShowsTheDetectedEditorUntilOneIsPicked)
{
    show();
    auto* code = pane->findChild<QComboBox*>(u"codeEditor"_s);
    auto* detected = pane->findChild<QLabel*>(u"detected"_s);
    EXPECT_EQ(items(*code), (QStringList{u"VS Code"_s, u"Zed"_s, QString(), u"System default"_s}));
    EXPECT_EQ(code->currentText(), u"VS Code"_s);
    EXPECT_FALSE(detected->isHidden());
    // Picking the detected editor itself keeps it.
    code->setFocus();
    // Down moves to Zed and Up returns to VS Code. The box ends where it began, but the choice is
    // now one the user made: it is stored and the "detected" label goes away.
    QTest::keyClick(code, Qt::Key_Down);
    QTest::keyClick(code, Qt::Key_Up);
    EXPECT_EQ(preferences->codeEditor(), EditorSetting::editor(Editor::vscode));
    EXPECT_TRUE(detected->isHidden());
    // A separate QSettings on the same file sees the choice under its key, which pins the name and
    // the text it is stored as.
    QSettings stored(data.filePath(u"prefs.json"_s), JsonSettingsFormat::format());
    EXPECT_EQ(stored.value(u"codeEditor"_s).toString(), u"vscode"_s);
    // Obsidian has no desktop entry in the tree, so the switch that concerns it stays hidden.
    EXPECT_TRUE(
        pane->findChild<SettingsSwitch*>(u"Vault Markdown opens in Obsidian"_s)->isHidden());
    auto* markdown = pane->findChild<QComboBox*>(u"markdownEditor"_s);
    EXPECT_EQ(items(*markdown),
              (QStringList{u"Same as code editor"_s, QString(), u"VS Code"_s, u"Zed"_s}));
}

TEST_F(OpenInPaneTest, ProjectsWithTheirOwnEditorAreAddedSortedAndRemoved)
{
    // The projects have to be in the library before the add menu can offer them.
    startLibrary();
    show();
    auto* none = pane->findChild<QLabel*>(u"noProjects"_s);
    EXPECT_EQ(none->text(), u"No projects with their own editor yet."_s);
    EXPECT_FALSE(none->isHidden());
    EXPECT_FALSE(pane->plusMinus()->removeButton()->isEnabled());

    // The add menu lists the projects in the order a person reads them.
    QMenu* menu = pane->addMenu();
    // The signal is sent by hand so the menu can bring its entries up to date without being opened
    // on screen.
    emit menu->aboutToShow();
    QStringList offered;
    for (QAction* action : menu->actions()) offered << action->text();
    EXPECT_EQ(offered, (QStringList{u"Project 2"_s, u"project 10"_s}));
    // Added in reverse, project 10 first, so the order of the rows checked below must come from
    // sorting. By number 2 precedes 10, where plain text order would put "10" first.
    menu->actions()[1]->trigger();
    menu->actions()[0]->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pane->projects()->findChildren<QLabel*>(u"projectName"_s).size() == 2; }));
    QStringList rows;
    for (QLabel* name : pane->projects()->findChildren<QLabel*>(u"projectName"_s))
        rows << name->text();
    EXPECT_EQ(rows, (QStringList{u"Project 2"_s, u"project 10"_s}));
    // Nothing was picked as code editor, so a newly added project gets the detected one, VS Code.
    EXPECT_EQ(preferences->projectEditors().value(folder(u"p10"_s)), Editor::vscode);

    // A project gone from the index keeps its row, secondary, and can still be removed.
    OpenInChoices::Editors editors = preferences->projectEditors();
    // No project in the index has this path, so the row falls back on the last part of the path,
    // "old", as its name.
    editors.insert(folder(u"gone/old"_s), Editor::zed);
    preferences->setProjectEditors(editors);
    QLabel* gone = nullptr;
    // The labels are looked up afresh on each try, since the rows may be rebuilt while waiting and
    // a kept pointer could go stale.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QLabel* name : pane->projects()->findChildren<QLabel*>(u"projectName"_s))
            if (name->text() == u"old"_s) gone = name;
        return gone != nullptr;
    }));
    EXPECT_EQ(SettingsStyle::level(*gone), SettingsStyle::Level::secondary);
    // The click goes to the row near its corner, clear of the label and the editor box, because it
    // is the row that takes the selection.
    QTest::mouseClick(gone->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(pane->selection(), folder(u"gone/old"_s));
    ASSERT_TRUE(pane->plusMinus()->removeButton()->isEnabled());
    QTest::mouseClick(pane->plusMinus()->removeButton(), Qt::LeftButton);
    EXPECT_FALSE(preferences->projectEditors().contains(folder(u"gone/old"_s)));
    // Removing the row also ends the selection, so a second click can't remove another project.
    EXPECT_FALSE(pane->plusMinus()->removeButton()->isEnabled());
}

TEST(OpenInChoicesTest, TheEditorAProjectGetsAndWhoIsLeftOut)
{
    const OpenInChoices::Installed some{Editor::zed, Editor::typora, Editor::bbedit};
    // The result has an order of its own: Typora leads although Zed comes first in the input.
    EXPECT_EQ(OpenInChoices::markdownChoices(some),
              (std::vector<Editor>{Editor::typora, Editor::zed, Editor::bbedit}));
    // An editor the user picked is used even when it isn't among the installed ones, as Nova here.
    // Only the system default or no choice falls back on what is installed, and with nothing
    // installed there is no editor to add.
    EXPECT_EQ(OpenInChoices::editorToAdd(EditorSetting::editor(Editor::nova), some), Editor::nova);
    EXPECT_EQ(OpenInChoices::editorToAdd(EditorSetting::system(), some), Editor::zed);
    EXPECT_EQ(OpenInChoices::editorToAdd(std::nullopt, {}), std::nullopt);
    EXPECT_EQ(OpenInChoices::shownCodeEditor(std::nullopt, {}), EditorSetting::system());
    // A project whose watched folder has no path is not offered.
    const auto names = OpenInChoices::projectNames(
        {{u"App"_s, RootPath{u"a"_s, u"app"_s}}, {u"Lost"_s, RootPath{u"x"_s, u"etc"_s}}},
        [](const QString& root) {
            // The root's path ends in a slash, yet the key comes out as /home/me/code/app with no
            // doubled slash. Root "x" has no path, so "Lost" is dropped.
            return root == u"a"_s ? std::optional<QString>(u"/home/me/code/"_s) : std::nullopt;
        });
    EXPECT_EQ(names, (OpenInChoices::Names{{u"/home/me/code/app"_s, u"App"_s}}));
}

}  // namespace
}  // namespace quorlen
