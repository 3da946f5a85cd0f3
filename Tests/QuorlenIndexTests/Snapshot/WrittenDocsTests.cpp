/*
 * Checks which markdown files Writing takes as the docs of a project, and the titles, order, draft
 * marks and drift dates it gives them. Each test fills an IndexSnapshot with projects and files,
 * adding sites or health where they matter, then reads the docs of one project or of all. The last
 * test lets a warmed snapshot be followed by another that knows only the changed paths, and
 * compares the outcome with a full build.
 */
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/SnapshotFixture.h"
#include "Snapshot/WrittenDocs.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::snapshot_fixture;

namespace {

const QDateTime day1(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
const QDateTime day2(QDate(2026, 1, 2), QTime(0, 0), QTimeZone::utc());

MarkdownFile file(const char* root, const char* path, QDateTime modified = day1,
                  std::optional<NoteFacts> facts = std::nullopt)
{
    return {{QString::fromUtf8(root), QString::fromUtf8(path)}, modified, facts};
}

QStringList titles(const std::vector<WrittenDoc>& docs)
{
    QStringList result;
    for (const WrittenDoc& doc : docs) result.append(doc.title);
    return result;
}

}  // namespace

TEST(WrittenDocs, RepositoryDocs)
{
    IndexSnapshot snapshot;
    snapshot.setProjects({project("R", "", "Repo")});
    // The project's path is empty, so it spans the whole root. The README is matched in any case,
    // but the folder docs only in lower case, and a README in a subfolder or a changelog under
    // docs does not count.
    snapshot.setMarkdown({file("R", "Readme.MD", day2), file("R", "docs/guide.md"),
                          file("R", "Docs/other.md"), file("R", "notes/ideas-list.md"),
                          file("R", "sub/README.md"), file("R", "docs/CHANGELOG.md")});
    EXPECT_EQ(titles(Writing::docs({"R", ""}, snapshot)),
              (QStringList{"Readme.MD", "docs/guide.md"}));
    EXPECT_EQ(Writing::docs({"R", ""}, snapshot)[0].kind, WrittenDoc::Kind::doc);
}

TEST(WrittenDocs, VaultNotesSitesAndDrift)
{
    IndexSnapshot snapshot;
    snapshot.setProjects(
        {project("R", "vault", "Vault", {Project::Signal::vault}), project("R", "proj", "Proj")});
    NoteFacts titled;
    titled.title = "Given";
    titled.draft = true;
    titled.note = "next";
    snapshot.setMarkdown({file("R", "vault/a/b/Note 10.md"), file("R", "vault/a/b/Note 2.md"),
                          file("R", "vault/x/t.md", day2, titled), file("R", "vault/ISSUES.md"),
                          file("R", "proj/README.md", day2), file("R", "proj/site/docs/a.md"),
                          file("R", "proj/docs/b.md")});
    // This site lies below the project's folder, and a.md inside it is absent from proj's docs
    // further down.
    HugoSite site;
    site.ref = {"R", "proj/site"};
    site.system = SiteSystem::jekyll;
    snapshot.setSites({site});
    ProjectHealth health;
    // The drift names its file from the root, not from the project, and its first date is what the
    // doc reports as behind.
    health.signalList.push_back(HealthSignal(HealthSignal::DocDrift{"proj/README.md", day1, day2}));
    snapshot.setHealth({{RootPath{"R", "proj"}, health}});

    const auto notes = Writing::docs({"R", "vault"}, snapshot);
    // Numbers in titles compare by value: as plain text "Note 10" would come before "Note 2",
    // since 1 sorts before 2.
    EXPECT_EQ(titles(notes), (QStringList{"Given", "Note 2", "Note 10"}));
    EXPECT_TRUE(notes[0].isDraft);
    EXPECT_EQ(notes[0].note, "next");
    const auto docs = Writing::docs({"R", "proj"}, snapshot);
    EXPECT_EQ(titles(docs), (QStringList{"README.md", "docs/b.md"}));
    EXPECT_EQ(docs[0].behind, day1);
    EXPECT_EQ(docs[1].behind, std::nullopt);
    EXPECT_TRUE(Writing::docs({"R", "none"}, snapshot).empty());
}

TEST(WrittenDocs, EachFileGoesToItsDeepestProject)
{
    IndexSnapshot snapshot;
    // The folder app of R is entered twice with different signals, and S has a folder of the same
    // path, so files must be matched by root as well as path.
    snapshot.setProjects({project("R", "", "Top"), project("R", "app", "App"),
                          project("R", "app/sub", "Sub", {Project::Signal::vault}),
                          project("R", "app", "Again", {Project::Signal::vault}),
                          project("S", "app", "Other", {Project::Signal::vault})});
    // application/README.md starts with the letters of app but is not inside it, so it falls to
    // Top, which does not list it. S's y.md and T's README have no project at all.
    snapshot.setMarkdown({file("R", "README.md"), file("R", "app/README.md"),
                          file("R", "app/sub/n.md"), file("R", "application/README.md"),
                          file("S", "app/x.md"), file("S", "y.md"), file("T", "README.md")});
    // A site whose folder is the project's own keeps the project's files.
    HugoSite site;
    site.ref = {"R", "app/sub"};
    site.system = SiteSystem::jekyll;
    snapshot.setSites({site});

    EXPECT_EQ(titles(Writing::docs({"R", ""}, snapshot)), QStringList{"README.md"});
    // The first entry of a project folder decides its style.
    EXPECT_EQ(titles(Writing::docs({"R", "app"}, snapshot)), QStringList{"README.md"});
    // An untitled vault note is named after its file without the extension, while repository docs
    // keep theirs.
    EXPECT_EQ(titles(Writing::docs({"R", "app/sub"}, snapshot)), QStringList{"n"});
    EXPECT_EQ(titles(Writing::docs({"S", "app"}, snapshot)), QStringList{"x"});
    // One doc from each of the four distinct project folders; the second entry for app adds none.
    EXPECT_EQ(Writing::all(snapshot).size(), 4);
}

TEST(WrittenDocs, AFollowingSnapshotRedoesOnlyTheChangedFiles)
{
    NoteFacts titled;
    titled.title = "Zebra";
    // The changes below pick these files by position, so a new one belongs at the end.
    const auto base = [&] {
        return std::vector<MarkdownFile>{file("R", "proj/README.md", day2),
                                         file("R", "proj/docs/b.md"),
                                         file("R", "vault/a.md"),
                                         file("R", "vault/b.md", day2),
                                         file("R", "vault/c.md", day1, titled),
                                         file("R", "zz/outside.md")};
    };
    struct Change {
        const char* name;
        std::function<void(std::vector<MarkdownFile>&)> apply;
        QStringList changed;
    };
    const std::vector<Change> changes{
        {"a note gets newer and a title",
         [&](auto& files) {
             // a.md now shares its date with b.md and its title with c.md, so its place must be
             // worked out against both.
             files[2].modified = day2;
             files[2].facts = titled;
         },
         {"vault/a.md"}},
        {"a note goes and one comes",
         [](auto& files) {
             // The new file goes in ahead of vault/a.md, which keeps the list in path order. Both
             // the removed and the added path count as changed.
             files.erase(files.begin() + 3);
             files.insert(files.begin() + 2, file("R", "vault/0.md", day2));
         },
         {"vault/b.md", "vault/0.md"}},
        {"a repository's docs change and a file outside any project",
         [](auto& files) {
             files[1].modified = day2;
             // This file has no project, so its change must leave the docs as they were.
             files[5].modified = day2;
         },
         {"proj/docs/b.md", "zz/outside.md"}},
    };
    const auto made = [](std::vector<MarkdownFile> files) {
        auto snapshot = std::make_shared<IndexSnapshot>();
        snapshot->setProjects({project("R", "vault", "Vault", {Project::Signal::vault}),
                               project("R", "proj", "Proj")});
        snapshot->setMarkdown(std::move(files), true);
        return snapshot;
    };
    // The second builder spells out its return type to hand back the snapshot's own list; a
    // deduced one would copy it.
    const IndexSnapshot::TaskListBuilders builders{
        [](const SnapshotItems&) { return std::vector<TaskListSearchEntry>{}; },
        [](const IndexSnapshot& snapshot) -> const std::vector<ProjectInfo>& {
            return snapshot.projects();
        }};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const auto before = made(base());
        before->warm(builders);
        std::vector<MarkdownFile> after = base();
        change.apply(after);
        const auto following = made(after);
        QSet<RootPath> changed;
        for (const QString& path : change.changed) changed.insert({"R", path});
        // The earlier snapshot is warmed before this call so that it has results to pass on, and
        // the follower is warmed only after it knows what changed.
        following->follow(before, changed);
        following->warm(builders);
        // The expected docs come from a third snapshot that followed nothing, so a stale doc
        // carried over shows as a difference. Only the result is compared, not how much work was
        // redone.
        EXPECT_EQ(Writing::all(*following), Writing::build(*made(after)));
    }
}
