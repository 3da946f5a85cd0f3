/*
 * Indexes one folder with a note, a draft and a changelog, changes the service's settings and
 * checks what follows from the change. A table pairs an edit of the settings with the
 * announcements it should cause and with whether the changelog's task is in the index afterwards.
 * The loop gives each case a fixture of its own, drops the announcements of adding the folder and
 * only then updates, so nothing carries over from one case to the next.
 */
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quorlen;
using namespace quorlen::test;

namespace {

// The change is applied to a copy of the settings that the folder was indexed with, so a case
// describes a difference and not a whole configuration.
struct SettingsCase {
    const char* name;
    bool microsites;  // in the settings before and after, unless the change flips it
    std::function<void(IndexSettings&, const QString& id)> change;
    QStringList announced;  // "R" stands for the folder's id
    bool changelogRead;     // the changelog's task reached the index
};

}  // namespace

// What a change of each index setting does: which announcements, which walks.
TEST(ServiceSettings, UpdateMatrix)
{
    // The folder's id is known only once the fixture has added it, so the table uses a placeholder
    // that the loop replaces.
    const QString R = QStringLiteral("R");
    const std::vector<SettingsCase> cases = {
        {"equal", false, [](IndexSettings&, const QString&) {}, {}, false},
        {"ownership",
         false,
         [](IndexSettings& s, const QString& id) {
             s.ownership.insert(RootPath{id, {}}, true);
         },
         {QString()},
         false},
        {"stale days",
         false,
         [](IndexSettings& s, const QString&) { s.staleDays = 7; },
         {QString()},
         false},
        {"folder names",
         false,
         [](IndexSettings& s, const QString& id) { s.folderNames.insert(id, QStringLiteral("N")); },
         {QString()},
         false},
        {"draft fields",
         false,
         [](IndexSettings& s, const QString& id) {
             s.draftNoteFields.insert(RootPath{id, {}}, QStringLiteral("draft"));
         },
         {QString()},
         false},
        {"not sites while sites in projects are off",
         false,
         [](IndexSettings& s, const QString&) { s.notSites.append(QStringLiteral("x")); },
         {},
         false},
        {"not sites while sites in projects are on",
         true,
         [](IndexSettings& s, const QString&) { s.notSites.append(QStringLiteral("x")); },
         {R},
         false},
        {"sites in projects",
         false,
         [](IndexSettings& s, const QString&) { s.micrositesAreProjects = true; },
         {R},
         false},
        {"reference file in another case",
         false,
         [](IndexSettings& s, const QString&) { s.referenceFile = s.referenceFile.toUpper(); },
         {},
         false},
        {"global ignores",
         false,
         [](IndexSettings& s, const QString&) { s.globalIgnores.append(QStringLiteral("drafts")); },
         {R},
         false},
        {"changelog projects",
         false,
         [](IndexSettings& s, const QString& id) {
             s.changelogProjects.insert(RootPath{id, {}});
         },
         {R},
         true},
        {"ignores and changelog projects",
         false,
         [](IndexSettings& s, const QString& id) {
             // Two settings change together here: one announcement is expected for the folder, and
             // the changelog's task stays out of the index, unlike in the case above.
             s.honourGitignore = false;
             s.changelogProjects.insert(RootPath{id, {}});
         },
         {R},
         false},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        // Set before the service is made, so that the first reading already runs with it.
        f.settings.micrositesAreProjects = c.microsites;
        const QString root = f.folder(QStringLiteral("one"));
        f.write(root + QStringLiteral("/notes.md"), "- [ ] a task #todo\n");
        f.write(root + QStringLiteral("/drafts/x.md"), "- [ ] draft\n");
        f.write(root + QStringLiteral("/CHANGELOG.md"), "## 1.0\n\n- [ ] mend the parser #todo\n");
        IndexService& service = f.make(false);
        const QString id = f.addRoot(root);
        // Takes the announcements of adding the folder, which would otherwise be compared with
        // those of the update.
        f.announced();

        IndexSettings next = f.settings;
        c.change(next, id);
        ASSERT_TRUE(ServiceFixture::result(service.update(next)).has_value());
        QStringList expected = c.announced;
        // Turns {"R"} into a list with the real id; entries without the placeholder stay as they
        // are.
        expected.replaceInStrings(R, id);
        EXPECT_EQ(f.announced(), expected);
        // Holds also for the cases that announce nothing: the service reports the new settings
        // either way.
        EXPECT_EQ(ServiceFixture::result(service.settings()), next);

        auto items = ServiceFixture::result(service.withStore([id](Store& store) {
            return store.itemRecords(id).value_or(std::vector<ItemRecord>{});
        }));
        ASSERT_TRUE(items.has_value());
        bool changelog = false;
        for (const ItemRecord& item : *items)
            changelog = changelog || item.path == QStringLiteral("CHANGELOG.md");
        EXPECT_EQ(changelog, c.changelogRead);
    }
}
