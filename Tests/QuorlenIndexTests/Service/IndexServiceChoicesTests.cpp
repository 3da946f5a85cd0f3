/*
 * Runs the service calls that store a user's choices about projects, tags, items and health
 * checks, and checks both what lands in the store and which folders are announced. Each test
 * builds a Choices object, which indexes a small folder and promotes "app" in it, then makes calls
 * through Choices::run and reads the result back through the store. Reading the announcements also
 * empties them, so a test has to drain the ones its own preparation caused before it counts those
 * of the call it is about. An empty string among the announcements stands for a change that
 * belongs to no single folder.
 */
#include "ServiceTestSupport.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <type_traits>

using namespace quorlen;
using namespace quorlen::test;

namespace {

using Void = IndexService::Result<void>;

// Takes UTF-16 text so that letters can be spelled as escapes, which keeps composed and decomposed
// forms distinct whatever encoding the compiler assumes for the source. The text must end in a
// null character, because no length is passed.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// A watched folder "work" with a folder "app" (promoted to a project, detected as "app") and
// a notes file holding done and open items.
class Choices {
public:
    // The files are written before the folder is added, so the first walk already finds them and
    // the tests start from a filled index. With microsites on, a folder marked as a blog becomes a
    // project of its own; only the promotion and blog test asks for that.
    explicit Choices(bool microsites = false)
    {
        // Set before the service is made, so that the service starts out with it.
        f.settings.micrositesAreProjects = microsites;
        const QString root = f.folder(QStringLiteral("work"));
        f.write(root + QStringLiteral("/app/notes.md"), "- [x] shipped #todo\n- [ ] open #todo\n");
        f.write(root + QStringLiteral("/blog/first.md"), "# First\n");
        f.write(root + QStringLiteral("/.git/HEAD"), "ref: refs/heads/main\n");
        service = &f.make(false);
        id = f.addRoot(root);
        app = RootPath{id, QStringLiteral("app")};
        // Promotion gives "app" a stored project row, and with it the detected name that the
        // rename cases compare typed names against.
        EXPECT_TRUE(run(service->setPromoted(app, true)));
        // Drops the announcements of the preparation, so a test sees only those of its own calls.
        f.announced();
    }

    // Waits for the call and reports a failure with its description, but cannot end the test
    // itself because it returns a value. Callers wrap it in ASSERT_TRUE where going on would make
    // no sense.
    static bool run(QFuture<Void> future)
    {
        const Void done = ServiceFixture::result(std::move(future));
        EXPECT_TRUE(done.has_value()) << (done ? "" : done.error().description.toStdString());
        return done.has_value();
    }

    // A store read on the service's thread; a failure fails the test and reads as empty.
    template <class Body>
    auto read(Body body)
    {
        using Value = typename std::invoke_result_t<Body, Store&>::value_type;
        // Two results are nested here: the outer one tells whether the service ran the body, the
        // inner one whether the store's read worked. Both must hold before the value is taken out.
        auto value = ServiceFixture::result(f.service().withStore(body));
        const bool read = value && *value;
        EXPECT_TRUE(read);
        return read ? std::move(**value) : Value{};
    }

    // A failed read fails the test and gives an empty state, so the comparison that follows still
    // has something to compare.
    ProjectNameState nameState(const RootPath& project)
    {
        auto state = ServiceFixture::result(service->projectNameState(project));
        EXPECT_TRUE(state.has_value());
        return state.value_or(ProjectNameState{});
    }

    // Builds the items from the stored records, without a snapshot. Sorting by line gives the
    // tests fixed positions: items()[0] is the done "shipped" and items()[1] the open "open".
    std::vector<IndexedItem> items()
    {
        std::vector<IndexedItem> all;
        for (const ItemRecord& record : read([this](Store& s) { return s.itemRecords(id); }))
            all.push_back(IndexedItem::make(record.rootID, *record.payload.item(record.path),
                                            std::nullopt, std::nullopt, std::nullopt));
        std::sort(all.begin(), all.end(), [](const IndexedItem& a, const IndexedItem& b) {
            return a.item.line < b.item.line;
        });
        return all;
    }

    // Holds the paths of the stored project rows, not of folders on disk, so it shows whether a
    // call rewrote the rows.
    QStringList projectPaths()
    {
        QStringList paths;
        for (const ProjectRecord& record : read([](Store& s) { return s.projectRecords(); }))
            paths.append(record.path);
        paths.sort();
        return paths;
    }

    // Declared before the pointer below, which refers to the service this fixture makes and must
    // not be used once the fixture is gone.
    ServiceFixture f;
    IndexService* service = nullptr;
    QString id;
    RootPath app;
};

// One rename: the state put in place first, the name typed (none when the user clears it), the
// state expected afterwards, and whether the folder should be announced.
struct NameCase {
    const char* name;
    ProjectNameState before;
    std::optional<QString> typed;
    ProjectNameState after;
    bool announced;
};

}  // namespace

// Renames of a project detected as "app": trimming, earlier names kept once ignoring case and
// never holding the current name, the detected or a blank name clearing the given one, and
// renames that change nothing storing and announcing nothing.
TEST(ServiceChoices, SetProjectName)
{
    const QString A = QStringLiteral("Alpha");
    const QString B = QStringLiteral("Beta");
    // In the states below the given name comes first and the earlier names after it, oldest first.
    // With Beta given and Alpha earlier, typing "alpha" takes Alpha off the list, since it matches
    // the new name ignoring case, and files Beta. With Alpha given and "ALPHA" already earlier,
    // moving to Beta adds nothing and the older spelling stays. With Alpha given and Beta earlier,
    // a blank name leaves none given and files Alpha after Beta. The last case types a
    // single-character é over e plus a combining accent: they count as the same name, so the
    // stored form stays.
    const std::vector<NameCase> cases = {
        {"trimmed", {}, s(u" \t Alpha\u00A0\n"), {A, {}}, true},
        {"A to B files A", {A, {}}, B, {B, {A}}, true},
        {"B back to a in small letters",
         {B, {A}},
         QStringLiteral("alpha"),
         {QStringLiteral("alpha"), {B}},
         true},
        {"another case of the same name",
         {A, {}},
         QStringLiteral("ALPHA"),
         {QStringLiteral("ALPHA"), {}},
         true},
        {"old name filed once",
         {A, {QStringLiteral("ALPHA")}},
         B,
         {B, {QStringLiteral("ALPHA")}},
         true},
        {"detected name clears", {A, {}}, QStringLiteral("app"), {std::nullopt, {A}}, true},
        {"blank clears", {A, {B}}, QStringLiteral(" \n "), {std::nullopt, {B, A}}, true},
        {"none clears", {A, {}}, std::nullopt, {std::nullopt, {A}}, true},
        {"detected name without a given one", {}, QStringLiteral("app"), {}, false},
        {"blank without a given one",
         {std::nullopt, {A}},
         QStringLiteral(""),
         {std::nullopt, {A}},
         false},
        {"the current name", {A, {B}}, QStringLiteral(" Alpha "), {A, {B}}, false},
        {"the current name composed otherwise",
         {s(u"Cafe\u0301"), {}},
         s(u"Caf\u00E9"),
         {s(u"Cafe\u0301"), {}},
         false},
    };
    // Every case gets a fixture of its own, so no name filed by one case reaches the next.
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        Choices choices;
        // Restoring writes the whole state as it is given, which lets a case start from a list of
        // earlier names without renaming its way there.
        ASSERT_TRUE(Choices::run(choices.service->restoreProjectName(choices.app, c.before)));
        // Drains what the restore announced; otherwise the cases that expect silence would see it.
        choices.f.announced();
        ASSERT_TRUE(Choices::run(choices.service->setProjectName(choices.app, c.typed)));
        EXPECT_EQ(choices.nameState(choices.app), c.after);
        // Compares the whole list, so announcing the folder twice for one rename fails as well.
        EXPECT_EQ(choices.f.announced(), c.announced ? QStringList{choices.id} : QStringList{});
    }
}

// A project with no stored row has no detected name: its own folder name is a given name.
TEST(ServiceChoices, RenameWithoutADetectedProject)
{
    Choices choices;
    // For the project "app", typing "app" clears the given name. No row exists for this path, so
    // there is no detected name to match and "ghost" is stored as typed.
    const RootPath ghost{choices.id, QStringLiteral("ghost")};
    ASSERT_TRUE(Choices::run(choices.service->setProjectName(ghost, QStringLiteral("ghost"))));
    EXPECT_EQ(choices.nameState(ghost), (ProjectNameState{QStringLiteral("ghost"), {}}));
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
}

// Forgetting removes exactly equal entries and announces even when nothing was removed.
TEST(ServiceChoices, ForgetProjectName)
{
    const struct {
        QString forget;
        QStringList after;
    } cases[] = {
        {QStringLiteral("A"), {QStringLiteral("B"), QStringLiteral("a")}},
        {QStringLiteral("Z"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forget.toStdString());
        Choices choices;
        // Holds both "A" and "a", which a rename would not file side by side, to show that
        // forgetting compares exactly: forgetting "A" leaves "B" and "a". "Z" matches nothing and
        // leaves all three.
        const ProjectNameState before{
            QStringLiteral("C"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a")}};
        ASSERT_TRUE(Choices::run(choices.service->restoreProjectName(choices.app, before)));
        choices.f.announced();
        ASSERT_TRUE(Choices::run(choices.service->forgetProjectName(choices.app, c.forget)));
        EXPECT_EQ(choices.nameState(choices.app), (ProjectNameState{QStringLiteral("C"), c.after}));
        // Expected for "Z" too: the call announces without regard to whether an entry went away.
        EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    }
}

// A tag is stored in lower case whatever case it was written in; a link to no project and the
// tag choices are announced as a change of no single folder.
TEST(ServiceChoices, TagLinksAndChoices)
{
    Choices choices;
    IndexService& service = *choices.service;
    const RootPath other{choices.id, QStringLiteral("blog")};
    // Reads the store anew at each call, so every check sees the links as they are after the
    // latest write.
    auto links = [&] { return choices.read([](Store& s) { return s.tagLinks(); }); };

    // "Swift" and "swift" end up as one row, so the second call replaces the link to "app" with
    // one to "blog". Each call announces the folder that holds the project it links to, which is
    // the same folder twice.
    ASSERT_TRUE(Choices::run(service.setTagLink(QStringLiteral("Swift"), choices.app)));
    ASSERT_TRUE(Choices::run(service.setTagLink(QStringLiteral("swift"), other)));
    EXPECT_EQ(choices.f.announced(), (QStringList{choices.id, choices.id}));
    ASSERT_EQ(links().size(), 1u);
    EXPECT_EQ(links().at(QStringLiteral("swift")),
              (TagLinkRecord{QStringLiteral("swift"), other.root, other.path}));

    // An accented capital shows that lowering the case is not limited to ASCII. A link to no
    // project is still a row, with neither folder nor path, and so differs from a tag that was
    // never linked.
    ASSERT_TRUE(Choices::run(service.setTagLink(s(u"\u00C9T\u00C9"), std::nullopt)));
    EXPECT_EQ(choices.f.announced(), QStringList{QString()});
    EXPECT_EQ(links().at(s(u"\u00E9t\u00E9")),
              (TagLinkRecord{s(u"\u00E9t\u00E9"), std::nullopt, std::nullopt}));

    ASSERT_TRUE(Choices::run(service.clearTagLink(QStringLiteral("SWIFT"))));
    // Clearing a tag that has no link succeeds and is announced like any other clearing.
    ASSERT_TRUE(Choices::run(service.clearTagLink(QStringLiteral("never-linked"))));
    EXPECT_EQ(choices.f.announced(), (QStringList{QString(), QString()}));
    EXPECT_FALSE(links().contains(QStringLiteral("swift")));

    ASSERT_TRUE(Choices::run(service.setTagChoiceDismissed(QStringLiteral("Swift"), true)));
    EXPECT_EQ(choices.f.announced(), QStringList{QString()});
    // A dismissed tag choice is kept among the dismissed suggestions, with an empty string where a
    // folder would be, the tag in lower case, and "tagChoice" as its kind.
    EXPECT_EQ(choices.read([](Store& s) { return s.dismissedSuggestions(); }),
              (std::vector<DismissedSuggestionRecord>{
                  {QString(), QStringLiteral("swift"), QStringLiteral("tagChoice")}}));
    // The tag is lowered here too, so "SWIFT" finds and removes the row that "Swift" made.
    ASSERT_TRUE(Choices::run(service.setTagChoiceDismissed(QStringLiteral("SWIFT"), false)));
    EXPECT_TRUE(choices.read([](Store& s) { return s.dismissedSuggestions(); }).empty());
}

// The done marks: only done items are written, every item's folder is announced once, and an
// empty list announces nothing.
TEST(ServiceChoices, SquashAndDoneMarks)
{
    Choices choices;
    IndexService& service = *choices.service;
    const std::vector<IndexedItem> items = choices.items();
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(items[0].item.isDone());
    ASSERT_FALSE(items[1].item.isDone());
    // Reads the marks anew at each call. The notes file has a single done item, so there is one
    // mark and begin() is that item's.
    auto marks = [&] { return choices.read([](Store& s) { return s.doneSeen(); }); };
    // The mark exists before any choice is made: indexing the folder wrote it for the done item.
    ASSERT_EQ(marks().size(), 1u);

    ASSERT_TRUE(Choices::run(service.setSquashed({}, true)));
    EXPECT_EQ(choices.f.announced(), QStringList{});
    EXPECT_FALSE(marks().begin()->second.squashed);

    // The open item is listed first and twice: it is not written, its folder announced once.
    ASSERT_TRUE(Choices::run(service.setSquashed({items[1], items[0], items[1]}, true)));
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    EXPECT_TRUE(marks().begin()->second.squashed);
    EXPECT_EQ(marks().size(), 1u);

    const QDateTime at(QDate(2026, 3, 7), QTime(12, 0), QTimeZone::utc());
    // With only the open item the call succeeds and announces its folder, yet no mark changes,
    // which the squashed flag left from above shows.
    ASSERT_TRUE(Choices::run(service.markDone({items[1]}, at)));
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    EXPECT_TRUE(marks().begin()->second.squashed);  // an open item writes no done mark
    // Marking the done item writes its mark afresh: the given time becomes its first sight, it no
    // longer counts as seen on the first read, and the squash set above is gone.
    ASSERT_TRUE(Choices::run(service.markDone(items, at)));
    const DoneSeenRecord done = marks().begin()->second;
    EXPECT_EQ(done.firstSeen, at);
    EXPECT_FALSE(done.onFirstRead);
    EXPECT_FALSE(done.squashed);
}

// The open marks: only open items are written, under the item's file and open key.
TEST(ServiceChoices, SeenAndStaleMarks)
{
    Choices choices;
    IndexService& service = *choices.service;
    const std::vector<IndexedItem> items = choices.items();
    ASSERT_EQ(items.size(), 2u);
    const RootPath file{choices.id, QStringLiteral("app/notes.md")};
    // The marks of open items are found by file and then by this key, which is made from the
    // item's anchor.
    const QString key = IndexedItem::openKey(items[1].item.anchor);
    // The size check belongs to every read: a second entry under this file would mean that the
    // done item had been given an open mark.
    auto seen = [&] {
        auto all = choices.read([](Store& s) { return s.ideasSeen(); });
        EXPECT_EQ(all.value(file).size(), 1u);
        return all.value(file).at(key);
    };
    // Indexing already marked the open item, as seen on the first read; markSeen below has to
    // replace that.
    ASSERT_TRUE(seen().onFirstRead);

    const QDateTime at(QDate(2026, 3, 8), QTime(8, 30), QTimeZone::utc());
    // The done item gets a time a day later than the open one, so that a mix-up of the two would
    // show in the stored time.
    ASSERT_TRUE(Choices::run(service.markSeen({{items[0], at.addDays(1)}, {items[1], at}})));
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    EXPECT_EQ(seen().firstSeen, at);
    EXPECT_FALSE(seen().onFirstRead);

    // Given only the done item, the call stores nothing but still announces the folder, as the
    // squash of done items does.
    ASSERT_TRUE(Choices::run(service.setStaleSquashed({items[0]}, true)));
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    EXPECT_FALSE(seen().staleSquashed);
    ASSERT_TRUE(Choices::run(service.setStaleSquashed(items, true)));
    EXPECT_TRUE(seen().staleSquashed);
    EXPECT_EQ(choices.f.announced(), QStringList{choices.id});

    // Neither call has an item, so there is no folder to announce; the two are checked together.
    ASSERT_TRUE(Choices::run(service.markSeen({})));
    ASSERT_TRUE(Choices::run(service.setStaleSquashed({}, false)));
    EXPECT_EQ(choices.f.announced(), QStringList{});
}

// Hiding and showing health checks, one missing setup file by its own stored name, and the
// drift document.
TEST(ServiceChoices, HealthChoices)
{
    Choices choices;
    IndexService& service = *choices.service;
    auto hidden = [&] { return choices.read([](Store& s) { return s.hiddenHealth(); }); };
    // A single setup file is hidden under the check's name, a colon and the file's name, so hiding
    // README.md leaves other missing files visible.
    const HiddenHealthKey setup{choices.app, QStringLiteral("missingSetup:README.md")};
    const HiddenHealthKey drift{choices.app, QStringLiteral("docDrift")};

    ASSERT_TRUE(
        Choices::run(service.setSetupFileHidden(QStringLiteral("README.md"), choices.app, true)));
    ASSERT_TRUE(Choices::run(
        service.setHealthCheckHidden(ProjectHealth::Check::docDrift, choices.app, true)));
    EXPECT_EQ(hidden(), (QSet<HiddenHealthKey>{setup, drift}));
    // Takes the stored name rather than a check, and so can bring back one setup file.
    ASSERT_TRUE(Choices::run(
        service.showHealthCheck(QStringLiteral("missingSetup:README.md"), choices.app)));
    EXPECT_EQ(hidden(), QSet<HiddenHealthKey>{drift});
    ASSERT_TRUE(Choices::run(
        service.setHealthCheckHidden(ProjectHealth::Check::docDrift, choices.app, false)));
    EXPECT_TRUE(hidden().isEmpty());
    // Covers the four calls since the preparation, two that hide and two that show, each
    // announcing the folder once.
    EXPECT_EQ(choices.f.announced(), QStringList(4, choices.id));

    ASSERT_TRUE(Choices::run(service.setDriftDoc(choices.app, QStringLiteral("app/DESIGN.md"))));
    EXPECT_EQ(choices.read([](Store& s) { return s.driftDocs(); }).value(choices.app),
              QStringLiteral("app/DESIGN.md"));
    // Passing no document removes the row instead of storing an empty path, so the read below
    // finds nothing at all.
    ASSERT_TRUE(Choices::run(service.setDriftDoc(choices.app, std::nullopt)));
    EXPECT_TRUE(choices.read([](Store& s) { return s.driftDocs(); }).isEmpty());
    EXPECT_EQ(choices.f.announced(), QStringList(2, choices.id));
}

// Promoting a folder refreshes the folder's projects; marking a blog does so only while sites
// inside projects are projects of their own. A stale project row shows whether a refresh ran.
TEST(ServiceChoices, PromotionAndBlogRefreshProjects)
{
    {
        // The preparation promoted "app"; taking that back has to remove its project row within
        // the same call, with no new walk asked for.
        Choices choices;
        EXPECT_TRUE(choices.projectPaths().contains(QStringLiteral("app")));
        ASSERT_TRUE(Choices::run(choices.service->setPromoted(choices.app, false)));
        EXPECT_FALSE(choices.projectPaths().contains(QStringLiteral("app")));
        EXPECT_EQ(choices.f.announced(), QStringList{choices.id});
    }
    for (const bool microsites : {false, true}) {
        SCOPED_TRACE(microsites ? "sites in projects" : "no sites in projects");
        Choices choices(microsites);
        const QString id = choices.id;
        // Writing project rows replaces all rows of the folder, so the present ones are read and
        // written back with one more. No folder named "stale" exists on disk, so a refresh that
        // works out the projects again drops the row.
        ASSERT_TRUE(ServiceFixture::result(choices.f.service().withStore([id](Store& store) {
                        auto rows = store.projectRecords().value_or(std::vector<ProjectRecord>{});
                        ProjectRecord stale;
                        stale.rootID = id;
                        stale.path = QStringLiteral("stale");
                        stale.name = QStringLiteral("stale");
                        rows.push_back(stale);
                        return store.replaceProjects(rows, id).has_value();
                    })).value_or(false));

        const RootPath blog{id, QStringLiteral("blog")};
        ASSERT_TRUE(Choices::run(choices.service->setBlog(blog, true)));
        // The announcement comes in both settings; only the refresh depends on the setting.
        EXPECT_EQ(choices.f.announced(), QStringList{id});
        EXPECT_EQ(choices.read([](Store& s) { return s.blogs(); }), std::vector<RootPath>{blog});
        const QStringList projects = choices.projectPaths();
        // Without microsites no refresh runs, so "stale" stays and "blog" gets no row. With them
        // the refresh drops "stale" and adds "blog".
        EXPECT_EQ(projects.contains(QStringLiteral("stale")), !microsites);
        EXPECT_EQ(projects.contains(QStringLiteral("blog")), microsites);
    }
}

// A choice whose store write fails is reported and announces nothing.
TEST(ServiceChoices, FailedWritesAnnounceNothing)
{
    // Pairs a table with a call that has to write to it.
    const struct {
        const char* table;
        std::function<QFuture<Void>(IndexService&, const RootPath&)> call;
    } cases[] = {
        {"promotion", [](IndexService& s, const RootPath& p) { return s.setPromoted(p, false); }},
        {"projectName", [](IndexService& s,
                           const RootPath& p) { return s.setProjectName(p, QStringLiteral("N")); }},
        {"blog", [](IndexService& s, const RootPath& p) { return s.setBlog(p, true); }},
        {"dismissedSuggestion",
         [](IndexService& s, const RootPath& p) { return s.setSuggestionDismissed(p, true); }},
        {"tagLink",
         [](IndexService& s, const RootPath& p) { return s.setTagLink(QStringLiteral("t"), p); }},
        {"hiddenHealth",
         [](IndexService& s, const RootPath& p) {
             return s.setSetupFileHidden(QStringLiteral("README.md"), p, true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // A new fixture each time, since the table dropped for one case would be absent in the
        // next.
        Choices choices;
        // With its table gone, the call's write fails inside the database. The table is dropped
        // after the preparation, which needs "promotion" itself.
        choices.f.execute(QStringLiteral("DROP TABLE \"%1\"").arg(QLatin1StringView(c.table)));
        const Void done = ServiceFixture::result(c.call(*choices.service, choices.app));
        EXPECT_FALSE(done.has_value());
        EXPECT_EQ(choices.f.announced(), QStringList{});
    }
}
