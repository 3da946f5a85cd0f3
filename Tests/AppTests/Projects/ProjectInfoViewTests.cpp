/*
 * Runs the project info view and its tag chips over real folders in the fixture's data directory.
 * start() adds two projects, creates their files and opens the library; view() then builds the
 * widget and waits until it has listed its folder, after which row() picks a row by its label. Tag
 * links have to be filled in before start(), because they enter the snapshot while the library
 * opens. Clicks are checked by their effect on the preferences or on the list of revealed URLs.
 */
#include "../Tasks/ListFixture.h"

#include "Cards/PathLink.h"
#include "Projects/ProjectInfoRows.h"
#include "Projects/ProjectInfoView.h"
#include "Projects/TagLinkChip.h"
#include "Rows/QuietButton.h"

#include <QCheckBox>
#include <QMenu>
#include <QTest>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

const RootPath web{u"a"_s, u"web"_s};
const RootPath lib{u"a"_s, u"web/lib"_s};
const RootPath made{u"a"_s, u"made"_s};

// The info view over the list fixture's folders, with a library inside "web" that the user
// marked as theirs against the detection and a folder promoted by hand.
class InfoTest : public ListTest {
protected:
    // Call it once, after setting tagLinks. The projects, the files and the fill function must all
    // be in place when open() runs at the end.
    void start()
    {
        ProjectInfo inner = project(u"a"_s, u"web/lib"_s, u"Lib"_s, {Project::Signal::git});
        inner.parent = web;
        inner.ownership = Ownership{true, Ownership::OtherOwner{}, true};
        projects.push_back(inner);
        projects.push_back(project(u"a"_s, u"made"_s, u"Made"_s, {Project::Signal::promoted}));
        // Folders come before files, as opening a QFile for writing does not create missing
        // directories.
        QDir(data.filePath(u"a"_s)).mkpath(u"web"_s);
        // On a file system that ignores case these are one file, which keeps the name it was
        // created with. The capitals therefore come first, and the expected name is the same on
        // either kind.
        for (const QString& path : {u"web/CHANGELOG.md"_s, u"web/changelog.md"_s}) touch(path);
        // An Xcode project is a folder, not a file. b is made before a, so the order of creation
        // cannot explain why a is the one reported.
        QDir(data.filePath(u"a"_s)).mkpath(u"web/b.xcodeproj"_s);
        QDir(data.filePath(u"a"_s)).mkpath(u"web/a.xcodeproj"_s);
        QDir(data.filePath(u"a"_s)).mkpath(u"made"_s);
        // Takes the place of any fill function set before, so the items have to be put in here
        // along with the tag links.
        fill = [this](IndexSnapshot& snapshot) {
            snapshot.setItems(items);
            snapshot.setTagLinks(tagLinks);
        };
        open();
    }

    // A failed assertion leaves just this helper; the test marks the failure and runs on.
    void touch(const QString& path)
    {
        QFile file(data.filePath(u"a/"_s + path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The view belongs to host, so several can exist side by side in one test. Rows that depend on
    // files are not to be read before listed() is true, hence the wait.
    ProjectInfoView* view(const RootPath& project)
    {
        auto* shown = new ProjectInfoView(
            project,
            {*library, *preferences, nullptr, [this](const QUrl& url) { revealed << url; }}, &host);
        shown->setFixedWidth(340);
        host.show();
        settle([shown] { return shown->listed(); });
        return shown;
    }

    // Gives a copy of the first row with that label, or nothing. The copy does not follow later
    // changes, so tests call it again after a click.
    static std::optional<ProjectInfoView::Row> row(const ProjectInfoView& view,
                                                   const QString& label)
    {
        for (const auto& shown : view.rows())
            if (shown.label == label) return shown;
        return std::nullopt;
    }

    QWidget host;
    QList<QUrl> revealed;
    QHash<QString, TagLink> tagLinks;
};

// Separators are written as "-" so that their place in the menu can be compared too. A submenu
// appears by its title, without its entries.
QStringList menuTitles(const QMenu& menu)
{
    QStringList made;
    for (QAction* action : menu.actions())
        made << (action->isSeparator() ? u"-"_s : action->text());
    return made;
}

}  // namespace

TEST_F(InfoTest, TheRowsOfAProjectFolderReadItsFilesAndRecord)
{
    start();
    ProjectInfoView* shown = view(web);
    QStringList labels;
    for (const auto& r : shown->rows()) labels << r.label;
    // The comparison is exact, so it also proves that this project has no rows for ownership,
    // promotion or tags.
    EXPECT_EQ(labels, (QStringList{u"Folder"_s, u"Detected"_s, u"Opens in"_s, u"Changelog"_s}));
    EXPECT_EQ(row(*shown, u"Folder"_s)->value, data.filePath(u"a/web"_s));
    // One Xcode project, from the first bundle by name; listed as the user's language does.
    EXPECT_EQ(row(*shown, u"Detected"_s)->value,
              ProjectInfoRows::listed({u"Git repo"_s, u"Xcode project"_s}, true));
    EXPECT_EQ(row(*shown, u"Detected"_s)->context,
              u"from "_s + ProjectInfoRows::listed({u".git/"_s, u"a.xcodeproj"_s}, false));
    EXPECT_EQ(row(*shown, u"Changelog"_s)->value, u"Read CHANGELOG.md for tasks"_s);
    EXPECT_EQ(row(*shown, u"Opens in"_s)->value, u"System default"_s);

    // The changelog toggle and the folder link act through the preferences and the reveal.
    auto* toggle = shown->findChild<QCheckBox*>(u"changelogToggle"_s);
    ASSERT_TRUE(toggle);
    toggle->click();
    EXPECT_TRUE(preferences->changelogProjects().contains(web));
    // Read afresh after the click, since the line below the toggle changes with it.
    EXPECT_EQ(row(*shown, u"Changelog"_s)->context, u"Its tagged lines show as tasks."_s);
    auto* link = shown->findChild<PathLink*>(u"folderLink"_s);
    ASSERT_TRUE(link);
    // Without a point QTest clicks the middle of a widget; this one aims close to the top left
    // corner.
    QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(revealed, QList<QUrl>{QUrl::fromLocalFile(data.filePath(u"a/web"_s))});
}

TEST_F(InfoTest, OwnershipAndPromotionRowsSayWhyAndOfferTheFlip)
{
    start();
    ProjectInfoView* inner = view(lib);
    const auto whose = row(*inner, u"Whose"_s);
    ASSERT_TRUE(whose);
    // The value is the label of the button and names the opposite of the present state; the
    // context tells the present state and its reason.
    EXPECT_EQ(whose->value, u"Treat as Someone Else's"_s);
    EXPECT_EQ(
        whose->context,
        u"Yours. You said so; detected as the other, from another remote, no commits here."_s);
    // Stores the override that the click is to undo. The detection already says someone else's, so
    // flipping back needs no entry of its own: the entry is removed, not set to false.
    preferences->setOwnership({{lib, true}});
    QTest::mouseClick(inner->findChild<QuietButton*>(u"ownershipButton"_s), Qt::LeftButton);
    EXPECT_FALSE(preferences->ownership().contains(lib));

    ProjectInfoView* promoted = view(made);
    const auto marked = row(*promoted, u"Project"_s);
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->value, u"Marked as a project"_s);
    EXPECT_EQ(marked->context, u"Its folder isn't available right now."_s);
    // Of the three projects just lib, which start() gave a parent and an ownership, has this row.
    EXPECT_FALSE(row(*promoted, u"Whose"_s));
    EXPECT_FALSE(row(*view(web), u"Whose"_s));
}

TEST_F(InfoTest, TagChipsOfferOnlyOtherRealProjects)
{
    // A matched and a redirected tag both lead to web and get a chip. The ambiguous one names web
    // too, but is left out because it does not settle on one project.
    tagLinks.insert(u"web"_s, TagLink{TagLink::Matched{web}});
    tagLinks.insert(u"site"_s, TagLink{TagLink::Redirected{web}});
    tagLinks.insert(u"both"_s, TagLink{TagLink::Ambiguous{{web, lib}}});
    start();
    ProjectInfoView* shown = view(web);
    EXPECT_EQ(shown->linkedTags(), (QStringList{u"site"_s, u"web"_s}));
    EXPECT_EQ(
        row(*shown, u"Tags"_s)->context,
        u"Items tagged with these anywhere show up here. Click one to unlink or redirect it."_s);

    // Targets: never the chip's own project, the vault-only notes or a plain folder.
    QStringList names;
    for (const auto& [name, target] : TagLinkChip::targets(library->snapshot().get(), web))
        names << target.path;
    EXPECT_EQ(names, (QStringList{u"made"_s, u"tool"_s, u"web/lib"_s}))
        << names.join(u' ').toStdString();
    auto* chip = shown->findChild<TagLinkChip*>(u"tagChip:web"_s);
    ASSERT_TRUE(chip);
    // With targets to offer, the menu has the redirect entry and a separator above the unlink.
    const auto menu = chip->menu();
    EXPECT_EQ(menuTitles(*menu), (QStringList{u"Redirect to"_s, u"-"_s, u"Unlink #web"_s}));
    EXPECT_EQ(chip->toolTip(), u"Unlink or redirect #web"_s);
}

// Calls open() directly, as start() would add lib and made, which are both possible targets. What
// remains is web itself and a vault-only project, so the redirect entry and its separator are
// gone.
TEST_F(InfoTest, WithoutTargetsTheChipHoldsOnlyUnlink)
{
    projects = {project(u"a"_s, u"web"_s, u"Web"_s, {Project::Signal::git}),
                project(u"a"_s, u"notes"_s, u"Notes"_s, {Project::Signal::vault})};
    tagLinks.insert(u"web"_s, TagLink{TagLink::Matched{web}});
    fill = [this](IndexSnapshot& snapshot) { snapshot.setTagLinks(tagLinks); };
    open();
    TagLinkChip chip(u"web"_s, web, *library);
    EXPECT_EQ(menuTitles(*chip.menu()), QStringList{u"Unlink #web"_s});
    // Without a snapshot there are no targets, and the null pointer is accepted.
    EXPECT_TRUE(TagLinkChip::targets(nullptr, web).empty());
}
