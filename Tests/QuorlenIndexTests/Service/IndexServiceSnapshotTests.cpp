/*
 * Writes folders to disk, has an index service read them and checks the snapshots it hands out.
 * The usual path is to write files, add the folder, take a snapshot, change files, hand the
 * changed paths over in a batch and take the next snapshot. That one is built from the one before
 * where possible, so it is compared with a snapshot read from scratch, both directly and in what
 * is derived from it, while the service's reuse counters tell which way it was made. Another group
 * puts saved rows back into an older form and reopens the index. Time comes from the fixture's
 * clock, which the tests move themselves.
 */
#include "ServiceTestSupport.h"
#include "SnapshotCompare.h"

#include "Support/Printers.h"

#include "Assembly/SnapshotBasis.h"
#include "Snapshot/IndexSnapshot.h"
#include "Store/ValueStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <functional>
#include <future>
#include <random>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;
using namespace Qt::StringLiterals;

namespace {

using Snapshot = std::shared_ptr<const IndexSnapshot>;

// Waits for the service's next kept snapshot, the one that may take over parts of the snapshot
// before it. On failure it records the error and gives an empty snapshot instead of null, so
// callers may dereference the result without a check. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value.
Snapshot take(IndexService& service, const QDateTime& now)
{
    auto made = ServiceFixture::result(service.snapshot(now));
    EXPECT_TRUE(made.has_value()) << (made ? "" : made.error().description.toStdString());
    return made ? *made : std::make_shared<const IndexSnapshot>();
}

// Runs the body with the service's store and waits for it, so the body may capture the test's
// locals by reference. A failed ASSERT, here or in the body, leaves only the function it stands
// in: the test that called goes on.
template <class Body>
void inStore(IndexService& service, Body body)
{
    auto done = ServiceFixture::result(service.withStore(std::move(body)));
    ASSERT_TRUE(done.has_value());
}

// Plays the part of the folder's watcher. The paths are relative to the folder and are made
// absolute for the batch. Since it waits until the batch is handled, a snapshot asked for
// afterwards sees the changes. A changed file that is left out of the paths is not announced to
// the service at all.
void deliver(ServiceFixture& f, const QString& rootID, const QString& root,
             const QStringList& paths)
{
    RootWatcher::Batch batch;
    for (const QString& path : paths) batch.paths.insert(root + u'/' + path);
    ServiceFixture::finish(f.service().deliver(rootID, batch));
}

// A git project with a Hugo site inside, a Jekyll folder, a vault and an Astro project with
// two collections.
void writeWorkspace(ServiceFixture& f, const QString& root)
{
    const auto put = [&](const char* path, const QByteArray& bytes) {
        ServiceFixture::write(root + u'/' + QString::fromUtf8(path), bytes);
    };
    // A HEAD file is enough for the folder to count as a git project; no real repository is
    // needed.
    put("app/.git/HEAD", "ref: refs/heads/main\n");
    put("app/TODO.md",
        "## Release\n- [ ] ship the build #todo\n- [x] write the notes #todo\n"
        "- [ ] try a theme #idea\n");
    // The settings file makes app/site a Hugo site inside the git project, which gives both a site
    // with one post and a suggestion to treat the folder as a project.
    put("app/site/hugo.toml", "title = \"Site\"\n");
    put("app/site/content/posts/hello.md", "---\ntitle: Hello\ndate: 2024-01-02\n---\nHi\n");
    // Not a git project: the journal shows up among the sites but not among the projects.
    put("journal/_config.yml", "title: Journal\n");
    put("journal/_posts/2024-01-02-first.md", "---\ntitle: First\n---\nText\n");
    // The .obsidian folder is what makes this one a vault. Its note has the workspace's one
    // mention, @bob, and names the project app by a tag.
    put("vault/.obsidian/app.json", "{}\n");
    put("vault/Inbox.md", "- [ ] call @bob about the #app release #todo\n");
    put("astro/.git/HEAD", "ref: refs/heads/main\n");
    put("astro/astro.config.mjs", "export default {}\n");
    put("astro/package.json", "{\"dependencies\": {\"astro\": \"4.0.0\"}}\n");
    // Two collections with one post each. A single site would have to choose between them, so they
    // are expected as two blog suggestions instead.
    put("astro/src/content/blog/a.md", "---\ntitle: A\npubDate: 2024-01-01\n---\nA\n");
    put("astro/src/content/notes/b.md", "---\ntitle: B\npubDate: 2024-01-02\n---\nB\n");
    (void)f;
}

// Indexes `root`, reopens the index, lets `rewrite` turn its rows back into an earlier form,
// reopens it again and checks that the first snapshot is the same; `check` then looks at the
// store as reopened.
template <class Rewrite, class Check>
void reopensToTheSameSnapshot(ServiceFixture& f, const QString& root, Rewrite rewrite, Check check)
{
    // The first service only fills the index. Its stop is waited for before the next service is
    // made on the same index.
    IndexService& first = f.make(false);
    f.addRoot(root);
    ServiceFixture::finish(first.stop());
    // Both snapshots are taken for this one moment, so that dates and ages cannot make them
    // differ.
    const QDateTime now = f.clock.now();

    IndexService& compact = f.make(false);
    // A launch serves the saved index without opening the folders. Starting instead would read the
    // files again and could put back a row that the reopening had lost.
    ServiceFixture::result(compact.launch());
    const Snapshot before = take(compact, now);
    // Two empty snapshots would be equal too, and the comparison below would then prove nothing.
    ASSERT_FALSE(before->items().empty());
    // Comes after the first snapshot, which must show the rows in their present form, and before
    // the stop, so that the next service finds the rewritten rows when it opens the index.
    inStore(compact, std::move(rewrite));
    ServiceFixture::finish(compact.stop());

    // Making and launching this service opens the index again, which is when the rows are
    // converted.
    IndexService& reopened = f.make(false);
    ServiceFixture::result(reopened.launch());
    const Snapshot after = take(reopened, now);
    EXPECT_EQ(differences(*before, *after), QStringList());
    EXPECT_EQ(derivedDifferences(*before, *after, now), QStringList());
    // Equal snapshots alone do not show in which form the rows are stored, so the check looks into
    // the store itself.
    inStore(reopened, std::move(check));
}

}  // namespace

// Spells out the snapshot of the whole sample workspace in text lines. The other tests mostly
// compare one snapshot with another and would miss a mistake that both share; this one compares
// with fixed expectations.
TEST(ServiceSnapshot, WorkspaceGivesTheGoldenSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // The clock is not moved between indexing and the snapshot, so this is also the moment at
    // which the items were first seen.
    const QDateTime now = f.clock.now();
    const Snapshot snapshot = take(service, now);

    ASSERT_EQ(snapshot->roots().size(), 1u);
    const RootInfo& info = snapshot->roots().front();
    EXPECT_EQ(info.id, id);
    // The folder is expected under its canonical path. Where the temporary folder is reached
    // through a symbolic link, the plain path would not compare equal.
    EXPECT_EQ(info.url, QUrl::fromLocalFile(QDir(root).canonicalPath()));
    EXPECT_EQ(info.name(), u"work"_s);
    EXPECT_FALSE(info.unavailable);

    // The journal is missing because a Jekyll site alone is no project, and app/site because it is
    // only suggested as one.
    EXPECT_EQ(projectLines(*snapshot), (QStringList{
                                           u"app | app | git | parent - | earlier "_s,
                                           u"astro | astro | git | parent - | earlier "_s,
                                           u"vault | vault | vault | parent - | earlier "_s,
                                       }));
    // Read on the folder's first reading: seen, but not new.
    const QString at = now.toUTC().toString(Qt::ISODate);
    // Lines count from 0 and follow path order. A finished task has a done date in place of a seen
    // date, and the open and idea dates stay empty for items found on the first reading.
    EXPECT_EQ(itemLines(*snapshot),
              (QStringList{
                  u"app/TODO.md:1 - [ ] ship the build #todo | project app | seen %1 open - "
                  "idea - done -"_s.arg(at),
                  u"app/TODO.md:2 - [x] write the notes #todo | project app | seen - open - "
                  "idea - done %1"_s.arg(at),
                  u"app/TODO.md:3 - [ ] try a theme #idea | project app | seen %1 open - "
                  "idea - done -"_s.arg(at),
                  u"vault/Inbox.md:0 - [ ] call @bob about the #app release #todo | project "
                  "vault | seen %1 open - idea - done -"_s.arg(at),
              }));
    EXPECT_EQ(snapshot->vaults(), (std::vector<RootPath>{{id, u"vault"_s}}));
    EXPECT_EQ(snapshot->mentions().size(), 1u);
    // The Hugo folder inside the git project takes the project's name before its own; the
    // Astro project with two collections makes no site but two suggestions.
    EXPECT_EQ(siteLines(*snapshot), (QStringList{
                                        u"hugo | app/site | app/site | in app | 1 posts"_s,
                                        u"jekyll | journal | journal | in - | 1 posts"_s,
                                    }));
    // The one suggestion is the Hugo folder, and its reason names the project that it lies in.
    ASSERT_EQ(snapshot->suggestions().size(), 1u);
    EXPECT_EQ(snapshot->suggestions().front().folder, (RootPath{id, u"app/site"_s}));
    EXPECT_EQ(snapshot->suggestions().front().reasons,
              (std::vector<ProjectSuggestion::Reason>{ProjectSuggestion::Nested{u"app"_s}}));
    std::vector<RootPath> blogs;
    for (const BlogSuggestion& blog : snapshot->blogSuggestions()) {
        EXPECT_TRUE(blog.astro);
        blogs.push_back(blog.folder);
    }
    EXPECT_EQ(blogs, (std::vector<RootPath>{{id, u"astro/src/content/blog"_s},
                                            {id, u"astro/src/content/notes"_s}}));
    EXPECT_TRUE(snapshot->hidden().isEmpty());
    // The lookups are expected to be ready when the snapshot is handed out. For a workspace this
    // small nothing of them is left to be built on first use.
    const IndexSnapshot::Built built = snapshot->built();
    EXPECT_TRUE(built.byProject && built.search && built.ordered && built.writing &&
                built.postsByFile);
}

// An index whose item payloads were saved as JSON text, as earlier versions wrote them, is
// brought to the compact form on opening and gives the same first snapshot.
TEST(ServiceSnapshot, AnIndexSavedWithJsonPayloadsOpensToTheSameSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    // Reads the records through the store, then writes their payloads back as JSON text in one
    // write. A statement that fails ends the write with its error, which the assertion after it
    // reports.
    const auto rewrite = [](Store& store) {
        auto records = store.itemRecords(std::nullopt);
        ASSERT_TRUE(records.has_value());
        auto written = store.db().write([&](Database& db) -> std::expected<void, DatabaseError> {
            for (const ItemRecord& record : *records) {
                auto done = db.execute(u"UPDATE item SET payload = ? WHERE id = ?"_s,
                                       {*ValueStorage::json(record.payload.toJson()), *record.id});
                if (!done) return done;
            }
            // With its entry gone the migration counts as not yet applied, so the next opening
            // runs it again, now over the JSON rows. Without this the rows would stay as text.
            return db.execute(u"DELETE FROM appliedMigration WHERE identifier = ?"_s,
                              {u"v27: compact item payloads"_s});
        });
        ASSERT_TRUE(written.has_value());
    };
    reopensToTheSameSnapshot(f, root, rewrite, [](Store& store) {
        // Counts the payloads that are not stored as blobs. SQLite keeps a type for each value and
        // not just for the column, so a single row that was left out would show here.
        auto kinds = store.db().read([](Database& db) -> std::expected<qint64, DatabaseError> {
            auto statement =
                db.statement(u"SELECT count(*) FROM item WHERE typeof(payload) <> 'blob'"_s);
            if (!statement) return std::unexpected(statement.error());
            if (auto stepped = statement->step(); !stepped) return std::unexpected(stepped.error());
            return std::get<qint64>(statement->column(0));
        });
        ASSERT_TRUE(kinds.has_value());
        EXPECT_EQ(*kinds, 0);
    });
}

// An index whose file rows kept their post facts as JSON text, as earlier versions wrote them,
// is brought to the compact form on opening and gives the same first snapshot.
TEST(ServiceSnapshot, AnIndexSavedWithJsonPostFactsOpensToTheSameSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    // Adds a post with lists, a draft flag, a focus mark in its title and a working_on field, so
    // that the conversion has more to carry over than the workspace's plain posts, which have just
    // a title and a date or less.
    ServiceFixture::write(root + u"/app/site/content/posts/lists.md"_s,
                          "---\ntitle: Lists #focus\ndate: 2024-01-03\ndraft: true\n"
                          "published: false\ntags: [one, two]\ncategories:\n  - notes\n"
                          "working_on: the end\n---\n- [ ] finish it #todo\n");
    // Gives two counts, the posts stored as text and those stored as blobs. Rows without a post
    // have a null there and count in neither, so the two numbers add up to the number of posts.
    const auto textPosts = [](Store& store) {
        auto count = store.db().read([](Database& db) -> std::expected<SqlValues, DatabaseError> {
            auto statement = db.statement(
                u"SELECT sum(typeof(post) = 'text'), sum(typeof(post) = 'blob') FROM file"_s);
            if (!statement) return std::unexpected(statement.error());
            if (auto stepped = statement->step(); !stepped) return std::unexpected(stepped.error());
            return SqlValues{statement->column(0), statement->column(1)};
        });
        EXPECT_TRUE(count.has_value());
        return count.value_or(SqlValues{});
    };
    // Filled by the rewrite and read by the check after the reopening; both capture it by
    // reference, so it has to outlive them.
    qint64 posts = 0;
    const auto rewrite = [&](Store& store) {
        auto records = store.allFiles();
        ASSERT_TRUE(records.has_value());
        bool listed = false;
        auto written = store.db().write([&](Database& db) -> std::expected<void, DatabaseError> {
            for (const FileRecord& record : *records) {
                // Files that are no posts keep their null and are not counted.
                if (!record.post) continue;
                ++posts;
                // Notes whether one and the same record has both lists and a focus in its title,
                // as the post added above should.
                listed = listed || (record.post->lists && record.post->titleFocus);
                auto done = db.execute(
                    u"UPDATE file SET post = ? WHERE rootID = ? AND path = ?"_s,
                    {*ValueStorage::json(record.post->toJson()), record.rootID, record.path});
                if (!done) return done;
            }
            return db.execute(u"DELETE FROM appliedMigration WHERE identifier = ?"_s,
                              {u"v31: compact post facts"_s});
        });
        ASSERT_TRUE(written.has_value());
        // Fails if the added post was not read as intended; the conversion would then have been
        // tried on simple posts alone.
        EXPECT_TRUE(listed);
        // Shows that the rewrite took hold: each post is text now and none is a blob. After the
        // reopening the same two numbers are expected the other way round.
        EXPECT_EQ(textPosts(store), (SqlValues{posts, qint64(0)}));
    };
    reopensToTheSameSnapshot(f, root, rewrite, [&](Store& store) {
        EXPECT_EQ(textPosts(store), (SqlValues{qint64(0), posts}));
    });
}

// An index whose file rows kept their plan, headings and note facts as JSON text, as earlier
// versions wrote them, is brought to the compact forms on opening and gives the same first
// snapshot.
TEST(ServiceSnapshot, AnIndexSavedWithJsonFileFactsOpensToTheSameSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    // The workspace has no plan of its own. This file brings one with two phases, and headings
    // along with it.
    ServiceFixture::write(root + u"/app/PLAN.md"_s,
                          "# Plan\n\n## Phase 1: start\n- [x] sketch\n- [ ] build\n\n"
                          "## Phase 2: ship\n- [ ] release\n");
    // Brings a note with front matter of its own and a heading that carries a focus mark.
    ServiceFixture::write(root + u"/vault/Draft.md"_s,
                          "---\ntitle: Draft\ndraft: true\nworking_on: the intro\n---\n"
                          "# Draft\n\n## Intro #focus\n- [ ] write it\n");
    // Counts the rows whose plan, headings and note are stored as text, in that order. Nulls and
    // blobs are not counted.
    const auto textFacts = [](Store& store) {
        auto count = store.db().read([](Database& db) -> std::expected<SqlValues, DatabaseError> {
            auto statement = db.statement(
                u"SELECT sum(typeof(plan) = 'text'), sum(typeof(headings) = 'text'), "
                "sum(typeof(note) = 'text') FROM file"_s);
            if (!statement) return std::unexpected(statement.error());
            if (auto stepped = statement->step(); !stepped) return std::unexpected(stepped.error());
            return SqlValues{statement->column(0), statement->column(1), statement->column(2)};
        });
        EXPECT_TRUE(count.has_value());
        return count.value_or(SqlValues{});
    };
    const auto rewrite = [&](Store& store) {
        auto records = store.allFiles();
        ASSERT_TRUE(records.has_value());
        // A fact that a file lacks is written as null and not as JSON text, so the rewrite does
        // not invent facts for files without them.
        const auto text = [](const std::optional<JsonValue>& json) -> SqlValue {
            if (!json) return nullptr;
            return *ValueStorage::json(*json);
        };
        auto written = store.db().write([&](Database& db) -> std::expected<void, DatabaseError> {
            for (const FileRecord& record : *records) {
                // The headings are a list of records with no JSON form for the whole, so the array
                // is put together here. A file without headings keeps an empty optional, which is
                // different from an empty array.
                std::optional<JsonValue> headings;
                if (record.headings) {
                    JsonValue::Array array;
                    for (const SectionFocus::Heading& heading : *record.headings)
                        array.push_back(heading.toJson());
                    headings = JsonValue(std::move(array));
                }
                // The three columns of a row are set together, whether or not the file has these
                // facts. The folder and the path together name the row.
                auto done = db.execute(
                    u"UPDATE file SET plan = ?, headings = ?, note = ? WHERE rootID = ? AND "
                    "path = ?"_s,
                    {text(record.plan ? std::optional(PlanPhaseRecord::toJson(*record.plan))
                                      : std::nullopt),
                     text(headings),
                     text(record.note ? std::optional(record.note->toJson()) : std::nullopt),
                     record.rootID, record.path});
                if (!done) return done;
            }
            return db.execute(u"DELETE FROM appliedMigration WHERE identifier = ?"_s,
                              {u"v28: compact file facts"_s});
        });
        ASSERT_TRUE(written.has_value());
        // Each kind of fact is there to be rewritten.
        for (const SqlValue& count : textFacts(store)) EXPECT_GT(std::get<qint64>(count), 0);
    };
    reopensToTheSameSnapshot(f, root, rewrite, [&](Store& store) {
        // No fact may be left as text. The comparison of the snapshots has already shown that the
        // facts themselves came through.
        EXPECT_EQ(textFacts(store), (SqlValues{qint64(0), qint64(0), qint64(0)}));
    });
}

// An index whose file rows, open marks and items were kept in tables of numbered rows, as
// earlier versions made them, is brought to the leaner tables on opening with every row and
// gives the same first snapshot.
TEST(ServiceSnapshot, AnIndexSavedWithNumberedRowsOpensToTheSameSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    // Gives one line for each of the three tables, sorted by name: file, ideaSeen, item. A line
    // has the table's CREATE statement followed by the row counts of all three, so comparing the
    // lines notices a changed layout as well as a lost or doubled row.
    const auto tables = [](Store& store) {
        auto read = store.db().read([](Database& db) -> std::expected<QStringList, DatabaseError> {
            auto statement = db.statement(
                u"SELECT sql || ' ' || (SELECT count(*) FROM file) || ' ' || (SELECT count(*) "
                "FROM ideaSeen) || ' ' || (SELECT count(*) FROM item) FROM sqlite_schema WHERE "
                "name IN ('file', 'ideaSeen', 'item') ORDER BY name"_s);
            if (!statement) return std::unexpected(statement.error());
            QStringList lines;
            while (true) {
                auto stepped = statement->step();
                if (!stepped) return std::unexpected(stepped.error());
                // A step without a row means that the end is reached; a failed step has been
                // returned as an error just before.
                if (!*stepped) return lines;
                lines.append(std::get<QString>(statement->column(0)));
            }
        });
        EXPECT_TRUE(read.has_value());
        return read.value_or(QStringList());
    };
    QStringList leaner;
    const auto rewrite = [&](Store& store) {
        // Remembers the present layout and counts before anything is changed. The check expects
        // exactly these lines again after the reopening.
        leaner = tables(store);
        auto written = store.db().write([](Database& db) -> std::expected<void, DatabaseError> {
            // The older layouts. Each is created under the name "earlier" and takes the real name
            // once the rows are copied. The rows go over with SELECT *, which matches columns by
            // position, so the order of the columns here has to be that of the present tables.
            const QString earlier[][2] = {
                {u"file"_s,
                 uR"(CREATE TABLE "earlier" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "inode" INTEGER NOT NULL, "mtime" DOUBLE NOT NULL, "size" INTEGER NOT NULL, "hash" BLOB, "evicted" BOOLEAN NOT NULL, "shape" TEXT, "reviewedKey" TEXT, "reviewedDay" TEXT, "declaresProject" BOOLEAN NOT NULL, "plan" TEXT, "post" TEXT, "focusLine" INTEGER, "headings" TEXT, "note" TEXT, PRIMARY KEY ("rootID", "path")))"_s},
                {u"ideaSeen"_s,
                 uR"(CREATE TABLE "earlier" ("rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "key" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, "staleSquashed" BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY ("rootID", "path", "key")))"_s},
                {u"item"_s,
                 uR"(CREATE TABLE "earlier" ("id" INTEGER PRIMARY KEY AUTOINCREMENT, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "line" INTEGER NOT NULL, "kind" TEXT NOT NULL, "status" TEXT NOT NULL, "priority" INTEGER, "focus" BOOLEAN NOT NULL, "snoozed" BOOLEAN NOT NULL, "payload" TEXT NOT NULL))"_s},
            };
            for (const auto& [table, create] : earlier) {
                // The order matters: the rows are copied before the old table is dropped, and the
                // name is free only after the drop. It also frees the name "earlier" for the next
                // table in the loop.
                for (const QString& sql :
                     {create, u"INSERT INTO earlier SELECT * FROM "_s + table,
                      u"DROP TABLE "_s + table, u"ALTER TABLE earlier RENAME TO "_s + table}) {
                    if (auto done = db.execute(sql); !done) return done;
                }
            }
            // Dropping a table in SQLite drops its indexes with it, so the index by file has to be
            // made again.
            if (auto done = db.execute(u"CREATE INDEX itemByFile ON item(rootID, path)"_s); !done)
                return done;
            return db.execute(u"DELETE FROM appliedMigration WHERE identifier = ?"_s,
                              {u"v29: leaner rows"_s});
        });
        ASSERT_TRUE(written.has_value());
        // If the rewrite had changed nothing, the comparison after the reopening would hold
        // without any conversion.
        ASSERT_NE(tables(store), leaner);
    };
    reopensToTheSameSnapshot(f, root, rewrite, [&](Store& store) {
        EXPECT_EQ(tables(store), leaner);
        // Names the points of the layout that matter, since equality with the remembered lines
        // would also hold if both were wrong. The lines are sorted by table name, so 0 is file, 1
        // is ideaSeen and 2 is item.
        EXPECT_TRUE(leaner.value(0).contains(u"WITHOUT ROWID"_s))
            << leaner.join(u'\n').toStdString();
        EXPECT_TRUE(leaner.value(1).contains(u"WITHOUT ROWID"_s));
        EXPECT_FALSE(leaner.value(2).contains(u"AUTOINCREMENT"_s));
    });
}

// An index whose done marks were keyed by their anchors, with an index of their own by file,
// as earlier versions kept them, is brought to marks kept by file on opening with every mark
// and gives the same first snapshot; marking one done again still reaches its row.
TEST(ServiceSnapshot, AnIndexWithDoneMarksByAnchorOpensToTheSameSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    // One line of text for each mark with all of its columns, sorted by that text. The order is
    // thereby independent of the table's key, which the conversion changes.
    const auto marks = [](Store& store) {
        auto read = store.db().read([](Database& db) -> std::expected<QStringList, DatabaseError> {
            auto statement = db.statement(
                u"SELECT rootID || ' ' || path || ' ' || anchor || ' ' || firstSeen || ' ' || "
                "onFirstRead || ' ' || squashed FROM doneSeen ORDER BY 1"_s);
            if (!statement) return std::unexpected(statement.error());
            QStringList lines;
            while (true) {
                auto stepped = statement->step();
                if (!stepped) return std::unexpected(stepped.error());
                if (!*stepped) return lines;
                lines.append(std::get<QString>(statement->column(0)));
            }
        });
        EXPECT_TRUE(read.has_value());
        return read.value_or(QStringList());
    };
    // Joins the statements of the table and of the indexes on it, so that an index left behind is
    // seen too. Indexes that SQLite makes by itself have no statement and are skipped by
    // group_concat.
    const auto schema = [](Store& store) {
        auto read = store.db().read([](Database& db) -> std::expected<QString, DatabaseError> {
            auto statement = db.statement(
                u"SELECT group_concat(sql, ' ; ') FROM sqlite_schema WHERE tbl_name = 'doneSeen'"_s);
            if (!statement) return std::unexpected(statement.error());
            if (auto stepped = statement->step(); !stepped) return std::unexpected(stepped.error());
            return std::get<QString>(statement->column(0));
        });
        EXPECT_TRUE(read.has_value());
        return read.value_or(QString());
    };
    QStringList stored;
    const auto rewrite = [&](Store& store) {
        stored = marks(store);
        // The workspace's one finished task gives the mark that is needed here; with an empty
        // table the test would say nothing about keeping marks.
        ASSERT_FALSE(stored.isEmpty());
        auto written = store.db().write([](Database& db) -> std::expected<void, DatabaseError> {
            // Here the copy names its columns, because the older table starts with the anchor and
            // is keyed by anchor and folder. The index by file is made last, on the table that
            // already has its final name.
            for (
                const QString& sql : {
                    uR"(CREATE TABLE "earlier" ("anchor" TEXT NOT NULL, "rootID" TEXT NOT NULL, "path" TEXT NOT NULL, "firstSeen" DATETIME NOT NULL, "onFirstRead" BOOLEAN NOT NULL, "squashed" BOOLEAN NOT NULL DEFAULT 0, PRIMARY KEY ("anchor", "rootID")))"_s,
                    u"INSERT INTO earlier SELECT anchor, rootID, path, firstSeen, onFirstRead, "
                    "squashed FROM doneSeen"_s,
                    u"DROP TABLE doneSeen"_s,
                    u"ALTER TABLE earlier RENAME TO doneSeen"_s,
                    u"CREATE INDEX doneSeenByFile ON doneSeen(rootID, path)"_s,
                }) {
                if (auto done = db.execute(sql); !done) return done;
            }
            return db.execute(u"DELETE FROM appliedMigration WHERE identifier = ?"_s,
                              {u"v30: done marks by file"_s});
        });
        ASSERT_TRUE(written.has_value());
        // Makes sure that the index is really there, so that its absence after the reopening is
        // the work of the conversion.
        ASSERT_TRUE(schema(store).contains(u"doneSeenByFile"_s));
    };
    reopensToTheSameSnapshot(f, root, rewrite, [&](Store& store) {
        EXPECT_EQ(marks(store), stored);
        const QString now = schema(store);
        EXPECT_TRUE(now.contains(u"WITHOUT ROWID"_s)) << now.toStdString();
        EXPECT_FALSE(now.contains(u"doneSeenByFile"_s)) << now.toStdString();
        // A mark is found by its folder and anchor, as before.
        auto done = store.doneSeen();
        ASSERT_TRUE(done.has_value());
        ASSERT_FALSE(done->empty());
        // Takes a key as the store reports it and writes with the same key. If the converted table
        // were searched in another way than it is filled, the write would miss the row and the
        // mark would read as not squashed.
        const Store::DoneKey key = done->begin()->first;
        ASSERT_TRUE(store.setSquashed({key}, true).has_value());
        EXPECT_TRUE(store.doneSeen()->at(key).squashed);
    });
}

// A rename through the service shows in the next snapshot, with the earlier names the renames
// filed, and the Hugo site inside takes the new name.
TEST(ServiceSnapshot, RenameShowsInTheNextSnapshot)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const RootPath app{id, u"app"_s};
    // Its result is not needed: it makes the snapshot after the renames a following one, which has
    // to notice them instead of reading all for the first time.
    take(service, f.clock.now());
    // The last name differs from the first only in case, so the earlier names have to cope with a
    // name that comes back in another spelling.
    for (const QString& name : {u"A"_s, u"B"_s, u"a"_s})
        ASSERT_TRUE(ServiceFixture::result(service.setProjectName(app, name)).has_value());

    const Snapshot snapshot = take(service, f.clock.now());
    // A project is looked up by its folder, which a rename leaves alone; the folder name stays
    // "app" while the name becomes "a".
    const auto project = snapshot->project(app);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->project.name, u"a"_s);
    EXPECT_EQ(project->project.folderName, u"app"_s);
    // The expected list is read from the store and not written out here, so this test checks that
    // the snapshot passes it on and leaves the rule for filing names to others.
    auto stored = ServiceFixture::result(service.withStore([&](Store& store) {
        return store.projectEarlierNames().value_or(QHash<RootPath, QStringList>{}).value(app);
    }));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->isEmpty());
    EXPECT_EQ(project->project.earlierNames, *stored);
    ASSERT_FALSE(snapshot->sites().empty());
    EXPECT_EQ(snapshot->sites().front().ref, (RootPath{id, u"app/site"_s}));
    // The site's name is made of the project's name and the folder below it, so "app/site" has to
    // become "a/site" although nothing in the site changed.
    EXPECT_EQ(snapshot->sites().front().name, u"a/site"_s);
}

// A watched folder that cannot be opened and lies in an open one keeps its root entry and
// none of its rows; one that lies elsewhere keeps the rows of its last reading.
TEST(ServiceSnapshot, CoveredUnavailableFolderKeepsOnlyItsRoot)
{
    // Three watched folders with one task each; the second lies inside the first and the third
    // stands apart.
    ServiceFixture f;
    const QString outer = f.folder(u"outer"_s);
    const QString inner = f.folder(u"outer/inner"_s);
    const QString away = f.folder(u"away"_s);
    f.write(outer + u"/a.md"_s, "- [ ] outer task #todo\n");
    f.write(inner + u"/b.md"_s, "- [ ] inner task #todo\n");
    f.write(away + u"/c.md"_s, "- [ ] away task #todo\n");
    IndexService& first = f.make(false);
    const QString outerID = f.addRoot(outer);
    const QString innerID = f.addRoot(inner);
    const QString awayID = f.addRoot(away);
    ServiceFixture::finish(first.stop());

    // Removed while no service runs, so the next start finds two watched folders that it cannot
    // open. The start itself is still expected to succeed.
    ASSERT_TRUE(QDir(inner).removeRecursively());
    ASSERT_TRUE(QDir(away).removeRecursively());
    IndexService& again = f.make(false);
    ASSERT_TRUE(ServiceFixture::result(again.start()).has_value());
    const auto unavailable = ServiceFixture::result(again.unavailable());
    ASSERT_TRUE(unavailable.contains(innerID));
    ASSERT_TRUE(unavailable.contains(awayID));

    const Snapshot snapshot = take(again, f.clock.now());
    QStringList ids;
    for (const RootInfo& info : snapshot->roots()) ids.append(info.id);
    // All three folders stay listed, in the order in which they were added, whether or not they
    // could be opened.
    EXPECT_EQ(ids, (QStringList{outerID, innerID, awayID}));
    EXPECT_TRUE(snapshot->roots()[1].unavailable);
    QStringList roots;
    // Two items remain: the outer folder's own task, and the one from the folder that stands
    // apart, kept from its last reading. The inner folder's place belongs to the open outer
    // folder, so its old row must not show up.
    for (const IndexedItem& item : snapshot->items()) roots.append(item.root);
    // Item rows come in root id order.
    QStringList expected{outerID, awayID};
    expected.sort();
    EXPECT_EQ(roots, expected);
    // The notes follow the same rule as the items.
    EXPECT_FALSE(snapshot->notes().contains(innerID));
    EXPECT_TRUE(snapshot->notes().contains(awayID));
}

// Items read on a folder's first reading are seen but not new; items that appear later are
// open (and, for ideas, ideas) since that moment.
TEST(ServiceSnapshot, SeenOpenAndIdeaDates)
{
    ServiceFixture f;
    const QString root = f.folder(u"one"_s);
    f.write(root + u"/a.md"_s, "- [ ] old task #todo\n- [ ] old idea #idea\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // The moment of the first reading. The clock then moves on by an hour, so that a date can be
    // traced to the reading it came from.
    const QDateTime first = f.clock.now();
    f.clock.advance(3600);
    const QDateTime later = f.clock.now();
    f.write(root + u"/a.md"_s,
            "- [ ] old task #todo\n- [ ] old idea #idea\n- [ ] new task #todo\n"
            "- [ ] new idea #idea\n");
    // The two old lines are still in the file, so this reading has to recognise them and keep
    // their dates instead of treating the whole file as new.
    deliver(f, id, root, {u"a.md"_s});

    const Snapshot snapshot = take(service, later);
    // An empty date means that the snapshot should have none, which is different from an
    // unexpected one.
    struct Case {
        QString text;
        std::optional<QDateTime> seen, open, idea;
    };
    const std::vector<Case> cases{
        {u"old task"_s, first, std::nullopt, std::nullopt},
        {u"old idea"_s, first, std::nullopt, std::nullopt},
        {u"new task"_s, later, later, std::nullopt},
        {u"new idea"_s, later, later, later},
    };
    // Has to stop the test if it fails, because the loop indexes the items by the position of the
    // case.
    ASSERT_EQ(snapshot->items().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        const IndexedItem& item = snapshot->items()[i];
        SCOPED_TRACE(cases[i].text.toStdString());
        EXPECT_TRUE(item.item.text.contains(cases[i].text));
        EXPECT_EQ(item.seenSince, cases[i].seen);
        EXPECT_EQ(item.openSince, cases[i].open);
        EXPECT_EQ(item.ideaSince, cases[i].idea);
    }
}

// A dismissed choice of a tag stays dismissed, but is listed as hidden only while the tag is
// still ambiguous.
TEST(ServiceSnapshot, TagChoiceNoLongerAmbiguousLeavesTheHiddenList)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    // Two projects in folders of the same name: the tag #app in the note could mean either, which
    // is what makes it ambiguous.
    f.write(root + u"/one/app/.git/HEAD"_s, "ref: refs/heads/main\n");
    f.write(root + u"/two/app/.git/HEAD"_s, "ref: refs/heads/main\n");
    f.write(root + u"/notes.md"_s, "- [ ] plan the #app launch #todo\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // For a tag choice the dismissal holds the tag in the place of the path; there is no folder
    // "app" directly in this root.
    inStore(service, [&](Store& store) {
        EXPECT_TRUE(store.dismiss(RootPath{id, u"app"_s}, u"tagChoice"_s, true).has_value());
    });
    const Snapshot before = take(service, f.clock.now());
    ASSERT_TRUE(
        std::holds_alternative<TagLink::Ambiguous>(before->tagLinks().value(u"app"_s).value));
    // While the tag is ambiguous the dismissed choice is listed as hidden and is not offered.
    EXPECT_EQ(before->hidden().tagChoices, QStringList{u"app"_s});
    EXPECT_TRUE(before->tagChoices().isEmpty());

    // Without its .git folder the second app is no project any more, and one candidate is left for
    // the tag. The path handed over is that of the removed folder, not of the files that were in
    // it.
    ASSERT_TRUE(QDir(root + u"/two/app/.git"_s).removeRecursively());
    deliver(f, id, root, {u"two/app/.git"_s});
    const Snapshot after = take(service, f.clock.now());
    EXPECT_TRUE(std::holds_alternative<TagLink::Matched>(after->tagLinks().value(u"app"_s).value));
    EXPECT_TRUE(after->hidden().tagChoices.isEmpty());
    // The dismissal outlives the ambiguity; only the hidden list, which shows what is being held
    // back at present, has let go of it.
    EXPECT_TRUE(after->dismissedTagChoices().contains(u"app"_s));
}

// Marks written through the store under the one open-item key and the anchor key are found by
// the next snapshot, also for items whose anchor text is not their display text.
TEST(ServiceSnapshot, MarksWrittenThroughTheStoreAreReadBack)
{
    ServiceFixture f;
    const QString root = f.folder(u"one"_s);
    // The first task has a priority tag and stands under a heading, so that the text in its anchor
    // differs from the text shown. The assertion below makes sure of that, since with equal texts
    // a key made from the wrong one would still be found.
    f.write(root + u"/a.md"_s, "## Ship\n- [ ] open one #todo #p1\n- [x] done one #todo\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const Snapshot before = take(service, f.clock.now());
    ASSERT_EQ(before->items().size(), 2u);
    // Copies, since the items are used again after later snapshots have been taken.
    const IndexedItem open = before->items()[0];
    const IndexedItem done = before->items()[1];
    ASSERT_NE(open.item.anchor.text, open.item.text);

    // A week before the clock's time, so it cannot be mistaken for a date that the service set by
    // itself.
    const QDateTime marked = f.clock.now().addDays(-7);
    inStore(service, [&](Store& store) {
        const RootPath file{id, u"a.md"_s};
        // An open item is addressed by its file and the key of its anchor, a finished one by its
        // folder and anchor key without the file. Both keys come from the same functions that the
        // program uses, so the test does not repeat their format.
        EXPECT_TRUE(store.markSeen({{file, IndexedItem::openKey(open.item.anchor), marked}}));
        EXPECT_TRUE(store.setStaleSquashed({{file, IndexedItem::openKey(open.item.anchor)}}, true));
        const auto key = Store::anchorKey(done.item.anchor);
        ASSERT_TRUE(key.has_value());
        EXPECT_TRUE(store.setSquashed({{id, *key}}, true));
    });
    const Snapshot after = take(service, f.clock.now());
    ASSERT_EQ(after->items().size(), 2u);
    EXPECT_TRUE(after->items()[0].staleSquashed);
    EXPECT_EQ(after->items()[0].seenSince, marked);
    // An item from the first reading has no open date at first. Marking it as seen gives it one,
    // equal to the seen date.
    EXPECT_EQ(after->items()[0].openSince, marked);
    EXPECT_TRUE(after->items()[1].squashed);
    EXPECT_TRUE(after->items()[1].doneSince.has_value());

    // The same marks written by the service's own operations.
    const QDateTime seen = f.clock.now().addDays(-2);
    // These take the items themselves and have to arrive at the same keys as above. The seen date
    // moves from seven days ago to two, and both squash marks are taken back, so a write that
    // missed its row would leave the old values to be seen.
    ASSERT_TRUE(ServiceFixture::result(service.markSeen({{after->items()[0], seen}})));
    ASSERT_TRUE(ServiceFixture::result(service.setStaleSquashed({after->items()[0]}, false)));
    ASSERT_TRUE(ServiceFixture::result(service.setSquashed({after->items()[1]}, false)));
    const Snapshot again = take(service, f.clock.now());
    ASSERT_EQ(again->items().size(), 2u);
    EXPECT_EQ(again->items()[0].seenSince, seen);
    EXPECT_FALSE(again->items()[0].staleSquashed);
    EXPECT_FALSE(again->items()[1].squashed);
}

// With nothing watched the snapshot is empty but complete: its lookups count as built, so a caller
// need not treat this case in a special way.
TEST(ServiceSnapshot, NoFoldersGiveAnEmptyWarmSnapshot)
{
    ServiceFixture f;
    IndexService& service = f.make(false);
    const Snapshot snapshot = take(service, f.clock.now());
    EXPECT_TRUE(snapshot->roots().empty());
    EXPECT_TRUE(snapshot->items().empty());
    EXPECT_TRUE(snapshot->projects().empty());
    EXPECT_TRUE(snapshot->hidden().isEmpty());
    EXPECT_TRUE(snapshot->built().byProject);
    EXPECT_TRUE(snapshot->built().postsByFile);
}

// Which files count as Markdown notes and which get a changed date.
TEST(ServiceSnapshot, MarkdownFilesAndChangedDates)
{
    ServiceFixture f;
    const QString root = f.folder(u"one"_s);
    // The four files part the two questions. The ending decides on notes, in upper case too, and
    // .mdx is not among them. Having tasks decides on the changed date, and a finished task is
    // enough for it.
    f.write(root + u"/LOUD.MD"_s, "plain text\n");
    f.write(root + u"/page.mdx"_s, "- [ ] mdx task #todo\n");
    f.write(root + u"/finished.md"_s, "- [x] all done #todo\n");
    f.write(root + u"/quiet.markdown"_s, "nothing to do\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const Snapshot snapshot = take(service, f.clock.now());

    QStringList notes = snapshot->notes().value(id);
    // The order is no part of what is checked here, so both lists are sorted before they are
    // compared.
    notes.sort();
    EXPECT_EQ(notes, (QStringList{u"LOUD.MD"_s, u"finished.md"_s, u"quiet.markdown"_s}));
    EXPECT_EQ(snapshot->markdown().size(), 3u);
    QStringList changed;
    // The table of dates is walked with a callback; only the paths are collected, as the dates
    // come from the real files.
    snapshot->changed().forEach(
        [&](const RootPath& file, const QDateTime&) { changed.append(file.path); });
    changed.sort();
    EXPECT_EQ(changed, (QStringList{u"finished.md"_s, u"page.mdx"_s}));
}

// A project inside another with a remote of another owner is not the user's, unless the user
// says so; an override equal to the inferred answer changes nothing, and one for a top-level
// project has no effect. A project that is not the user's has every health check hidden.
TEST(ServiceSnapshot, OwnershipOfNestedProjects)
{
    // An empty override means that the user has said nothing, which is to be told apart from an
    // explicit yes or no.
    struct Case {
        const char* name;
        std::optional<bool> nested;  // the override of the nested project
        std::optional<bool> top;     // the override of the top-level project
        bool yours;
        bool overridden;
    };
    const std::vector<Case> cases{
        {"inferred", std::nullopt, std::nullopt, false, false},
        {"same as inferred", false, std::nullopt, false, false},
        {"flipped", true, std::nullopt, true, true},
        {"top-level override", std::nullopt, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        const QString root = f.folder(u"work"_s);
        // Writes just enough of a repository for the project and the address of its origin to be
        // found.
        const auto repo = [&](const QString& path, const QByteArray& url) {
            f.write(root + u'/' + path + u"/.git/HEAD"_s, "ref: refs/heads/main\n");
            f.write(root + u'/' + path + u"/.git/config"_s,
                    "[remote \"origin\"]\n\turl = " + url + "\n");
        };
        // Both remotes are on the same host and differ in the owner, "me" against "other". That
        // difference alone makes the inner project someone else's.
        repo(u"outer"_s, "https://example.com/me/outer.git");
        repo(u"outer/lib"_s, "https://example.com/other/lib.git");
        // The overrides are keyed by the folder's id, which exists only after the folder has been
        // added. This service is there to get the id; the one made below starts with the finished
        // settings.
        f.make(false);
        const QString id = f.addRoot(root);
        const RootPath outer{id, u"outer"_s};
        const RootPath lib{id, u"outer/lib"_s};
        f.settings.ownership.clear();
        if (c.nested) f.settings.ownership.insert(lib, *c.nested);
        if (c.top) f.settings.ownership.insert(outer, *c.top);
        IndexService& service = f.make(false);
        ASSERT_TRUE(ServiceFixture::result(service.start()).has_value());
        const Snapshot snapshot = take(service, f.clock.now());

        const auto top = snapshot->project(outer);
        ASSERT_TRUE(top);
        // Expected in each case, also in the last one, where the override says that the top-level
        // project is not the user's.
        EXPECT_EQ(top->ownership, Ownership::top);
        const auto nested = snapshot->project(lib);
        ASSERT_TRUE(nested);
        EXPECT_EQ(nested->parent, outer);
        EXPECT_EQ(nested->ownership.isYours, c.yours);
        EXPECT_EQ(nested->ownership.overridden, c.overridden);
        // The reason tells what was inferred and stays the same when the user overrides the
        // answer; only the two flags above change.
        EXPECT_TRUE(std::holds_alternative<Ownership::OtherOwner>(nested->ownership.reason));
    }
}

// Promotion flags are told apart only for open folders: the settings file's promotion cannot be
// stopped, the user's own can.
TEST(ServiceSnapshot, PromotionFlags)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    // The settings file promotes "both" alone. The user's own promotion, written to the store
    // below, covers both folders, so "both" is promoted twice.
    f.write(root + u"/.quorlen.toml"_s, "promote = [\"both\"]\n");
    f.write(root + u"/both/notes.md"_s, "- [ ] a #todo\n");
    f.write(root + u"/mine/notes.md"_s, "- [ ] b #todo\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    inStore(service, [&](Store& store) {
        EXPECT_TRUE(store.setPromoted(RootPath{id, u"both"_s}, true).has_value());
        EXPECT_TRUE(store.setPromoted(RootPath{id, u"mine"_s}, true).has_value());
    });
    // The promotions were written straight to the store. The rebuild comes before the snapshot so
    // that the folder is read with them in place.
    ASSERT_TRUE(ServiceFixture::result(service.rebuild()).has_value());
    const Snapshot snapshot = take(service, f.clock.now());
    const auto both = snapshot->project(RootPath{id, u"both"_s});
    const auto mine = snapshot->project(RootPath{id, u"mine"_s});
    ASSERT_TRUE(both && mine);
    EXPECT_TRUE(both->promotedInConfig);
    // Taking back the user's own promotion would leave the one in the settings file in force, so
    // stopping is not offered.
    EXPECT_FALSE(both->canStopPromotion);
    EXPECT_FALSE(mine->promotedInConfig);
    EXPECT_TRUE(mine->canStopPromotion);
}

// A project's health reads the files it holds and no deeper project does: a neighbour whose
// name only starts with the project's is not held, a nested project keeps its own.
TEST(ServiceSnapshot, HealthReadsTheFilesEachProjectHolds)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    // A fixed moment in UTC; the number beside each path is the days added to it for the file's
    // modification time.
    const QDateTime base(QDate(2025, 6, 1), QTime(12, 0), QTimeZone::utc());
    // Project "a" holds day 1 and day 2 and so was last active on day 2. Day 5 belongs to the
    // nested project, day 9 to a neighbour whose path starts with the same letter, and day 7 to a
    // file outside both. Counting one of them for "a" would give a later day.
    const std::vector<std::pair<QString, int>> files{
        {u"a/.git/HEAD"_s, 0}, {u"a/x.md"_s, 1},   {u"a/deep/w.md"_s, 2}, {u"a/b/.git/HEAD"_s, 0},
        {u"a/b/y.md"_s, 5},    {u"a-b/z.md"_s, 9}, {u"r.md"_s, 7}};
    for (const auto& [path, day] : files) {
        f.write(root + u'/' + path, path.endsWith(u"HEAD"_s) ? "ref: refs/heads/main\n" : "x\n");
        QFile file(root + u'/' + path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Set after the content is written, because writing changes the time. Qt needs the file to
        // be open for this.
        ASSERT_TRUE(file.setFileTime(base.addDays(day), QFileDevice::FileModificationTime));
    }
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const Snapshot snapshot = take(service, f.clock.now());
    const auto lastActivity = [&](const QString& project) {
        return snapshot->health().value(RootPath{id, project}).lastActivity;
    };
    EXPECT_EQ(lastActivity(u"a"_s), base.addDays(2));
    EXPECT_EQ(lastActivity(u"a/b"_s), base.addDays(5));

    // A following snapshot updates the projects of the changed files only, each by its own
    // files: the nested project's newest file gets older, a file in the outer one newer, and a
    // file next to the project's folder (outside it) comes.
    const auto touch = [&](const QString& path, int day) {
        f.write(root + u'/' + path, "y\n");
        QFile file(root + u'/' + path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(base.addDays(day), QFileDevice::FileModificationTime));
    };
    // The nested project's newest day goes back from 5 to 3, so a maximum that is only ever raised
    // would be wrong. The outer one goes from 2 to 4 through a new file, and day 8 lies beside its
    // folder and must count for neither.
    touch(u"a/b/y.md"_s, 3);
    touch(u"a/deep/v.md"_s, 4);
    touch(u"a-c.md"_s, 8);
    f.clock.advance(60);
    // Read before the change, so that the check below can tell that the next snapshot followed
    // this one. Had it been read from scratch, the dates would not test the partial update.
    const qint64 followed = ServiceFixture::result(service.snapshotReuse()).followed;
    deliver(f, id, root, {u"a/b/y.md"_s, u"a/deep/v.md"_s, u"a-c.md"_s});
    const Snapshot kept = take(service, f.clock.now());
    EXPECT_EQ(ServiceFixture::result(service.snapshotReuse()).followed, followed + 1);
    EXPECT_EQ(kept->health().value(RootPath{id, u"a"_s}).lastActivity, base.addDays(4));
    EXPECT_EQ(kept->health().value(RootPath{id, u"a/b"_s}).lastActivity, base.addDays(3));
    auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(differences(*kept, **fresh), QStringList{});
}

// Each change is followed by a snapshot that takes over from the previous one what the change
// leaves alone and builds again what it reaches; it equals a snapshot built from scratch.
TEST(ServiceSnapshot, FollowingSnapshotsBuildAgainWhatAChangeReaches)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    writeWorkspace(f, root);
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    Snapshot previous = take(service, f.clock.now());
    // Writes a file and returns its path as a list, which is what a case has to give back for the
    // delivery.
    const auto put = [&](const QString& path, const QByteArray& bytes) {
        f.write(root + u'/' + path, bytes);
        return QStringList{path};
    };

    // The cases run one after another on the same service and the same files, so each starts from
    // what the one before left behind. Moving or removing a case can change what the later ones
    // find.
    struct Case {
        const char* name;
        std::function<QStringList()> change;  // the paths to hand to the service
        bool followed;
        bool sitesKept;
        std::function<void(const IndexSnapshot& before, const IndexSnapshot& after)> check;
    };
    const RootPath inbox{id, u"vault/Inbox.md"_s};
    const std::vector<Case> cases{
        {"a note outside every site",
         [&] {
             return put(inbox.path,
                        "- [ ] call @bob about the #app release #todo\n"
                        "- [ ] water the plants #todo\n");
         },
         true, true,
         [](const IndexSnapshot& before, const IndexSnapshot& after) {
             // The first line is unchanged, so exactly one item is added.
             EXPECT_EQ(after.items().size(), before.items().size() + 1);
         }},
        {"a post under the Hugo content folder",
         [&] {
             return put(u"app/site/content/posts/hello.md"_s,
                        "---\ntitle: Hello again\ndate: 2024-01-02\n---\nHi\n");
         },
         true, false,
         [](const IndexSnapshot& before, const IndexSnapshot& after) {
             EXPECT_NE(after.sites(), before.sites());
         }},
        {"a focus line",
         [&] { return put(inbox.path, "#focus\n- [ ] call @bob about the #app release #todo\n"); },
         true, true,
         [&](const IndexSnapshot& before, const IndexSnapshot& after) {
             // The file is neither new nor gone; a line without a task has to be enough to change
             // the list of focus files.
             EXPECT_FALSE(before.focusFiles().contains(inbox));
             EXPECT_TRUE(after.focusFiles().contains(inbox));
         }},
        {"a mention that goes", [&] { return put(inbox.path, "- [ ] call about it #todo\n"); },
         true, true,
         [](const IndexSnapshot& before, const IndexSnapshot& after) {
             // Relies on the case before, which left the file with its one mention of @bob.
             EXPECT_EQ(before.mentions().size(), 1u);
             EXPECT_TRUE(after.mentions().empty());
         }},
        {"a site's settings file, which is not indexed",
         [&] { return put(u"journal/_config.yml"_s, "title: Diary\npermalink: /:title/\n"); }, true,
         false, nullptr},
        // A new folder changes the folder rows, which detection reads: no following.
        {"three dated notes in a new folder",
         [&] {
             // The paths are collected while the files are written and go to the service in one
             // batch, so that one snapshot sees all three notes.
             QStringList paths;
             for (const char* name :
                  {"diary/2024-01-01-a.md", "diary/2024-01-02-b.md", "diary/2024-01-03-c.md"})
                 paths += put(QString::fromUtf8(name), "Words\n");
             return paths;
         },
         false, false,
         [](const IndexSnapshot& before, const IndexSnapshot& after) {
             // The three dated notes together make one more blog suggestion, not three.
             EXPECT_EQ(after.blogSuggestions().size(), before.blogSuggestions().size() + 1);
         }},
        // Years on, every file is old (whatever the files' real times).
        {"a new day",
         [&] {
             // Twenty years of 365 days. No file changes and no path is returned, so the clock
             // alone has to alter the health while the rest is taken over.
             f.clock.advance(qint64(20) * 365 * 86400);
             return QStringList{};
         },
         true, true,
         [](const IndexSnapshot& before, const IndexSnapshot& after) {
             EXPECT_NE(after.health(), before.health());
         }},
        {"a dismissed suggestion",
         [&] {
             // Goes straight into the store with no batch behind it; the next snapshot has to
             // notice by itself that it cannot follow the previous one.
             inStore(service, [&](Store& store) {
                 EXPECT_TRUE(store.dismiss(RootPath{id, u"app/site"_s}, u"treatAsProject"_s, true));
             });
             return QStringList{};
         },
         false, false,
         [](const IndexSnapshot&, const IndexSnapshot& after) {
             EXPECT_TRUE(after.suggestions().empty());
         }},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        // The counters run on over the life of the service, so a case looks at the difference. The
        // second reading comes before the snapshot from scratch is asked for, which keeps that one
        // out of the count.
        const SnapshotReuse before = ServiceFixture::result(service.snapshotReuse());
        f.clock.advance(60);
        // The change is made after the clock has moved, so that what it brings gets a later time
        // than the previous snapshot.
        const QStringList paths = step.change();
        if (!paths.isEmpty()) deliver(f, id, root, paths);
        const Snapshot kept = take(service, f.clock.now());
        const SnapshotReuse after = ServiceFixture::result(service.snapshotReuse());
        EXPECT_EQ(after.followed - before.followed, step.followed ? 1 : 0);
        EXPECT_EQ(after.sites - before.sites, step.sitesKept ? 1 : 0);
        auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        ASSERT_TRUE(fresh.has_value()) << fresh.error().description.toStdString();
        EXPECT_EQ(differences(*kept, **fresh), QStringList{});
        // One case has nothing further to check and leaves this empty.
        if (step.check) step.check(*previous, *kept);
        // The kept snapshot, not the fresh one, is what the next case is compared with.
        previous = kept;
    }
}

// The kept rows follow every change: after each of 200 random edits, creations, deletions and
// moves (handed to the service as its watcher would), the snapshot equals one read from
// scratch, field by field, and so does everything the task lists and views derive from it.
// Most snapshots follow the previous one and take over its parts.
TEST(ServiceSnapshot, KeptRowsMatchAFreshReadAfterRandomChanges)
{
    ServiceFixture f;
    const QString root = f.folder(u"gen"_s);
    // A fixed seed: the generator gives the same numbers on each run, so a failing step can be run
    // again. The order of the calls to it is part of the sequence, and one more or one fewer
    // changes all the steps after it.
    std::mt19937 random(7);
    // Gives a number from 0 to n - 1, so n has to be above zero; the steps below see to it that
    // the list of files is not empty before they pick from it.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Chosen so that files land in the root, in a git project, in its test folder, in a Hugo
    // site's posts and in plain folders, each of which touches different parts of a snapshot.
    const QStringList folders{u""_s,      u"app"_s,  u"app/docs"_s,  u"app/tests"_s,
                              u"notes"_s, u"blog"_s, u"notes/old"_s, u"app/site/content/posts"_s};
    const auto content = [&] {
        static const char* const lines[] = {"- [ ] open task #todo\n",
                                            "- [x] done task #todo\n",
                                            "- [ ] an idea #idea\n",
                                            "## Section\n",
                                            "plain words\n",
                                            "- [ ] ask @ann about #app #todo\n",
                                            "- [ ] later #todo #p2\n",
                                            "#focus\n",
                                            "- [ ] tidy #chores #todo\n"};
        QByteArray text;
        // Dated posts count toward blogs; a declared project is a suggestion.
        if (const int head = pick(8); head < 3)
            text += "---\ndate: 2024-01-0" + QByteArray::number(1 + pick(9)) + "\n---\n";
        else if (head == 3)
            text += "---\nproject: yes\n---\n";
        // One to six lines, drawn with repetition, so a file can have the same task twice and the
        // rows have to tell the two apart.
        const int count = 1 + pick(6);
        for (int i = 0; i < count; ++i) text += lines[pick(int(std::size(lines)))];
        return text;
    };
    // The test's own list of the generated files on disk, without duplicates. The steps keep it up
    // to date, since it is what edits, deletions and moves choose from.
    QStringList files;
    const auto newPath = [&] {
        const QString folder = folders[pick(int(folders.size()))];
        // One file in five is a text file and not Markdown. With a thousand numbers and eight
        // folders a name can come up again, which the callers have to allow for.
        const QString name =
            u"n%1.%2"_s.arg(random() % 1000).arg(pick(5) == 0 ? u"txt"_s : u"md"_s);
        return folder.isEmpty() ? name : folder + u'/' + name;
    };
    f.write(root + u"/app/.git/HEAD"_s, "ref: refs/heads/main\n");
    f.write(root + u"/app/site/hugo.toml"_s, "title = \"Site\"\n");
    for (int i = 0; i < 20; ++i) {
        const QString path = newPath();
        // Twenty tries, not necessarily twenty files: a path that came up before is skipped.
        if (files.contains(path)) continue;
        f.write(root + u'/' + path, content());
        files.append(path);
    }
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // Gives the first step a snapshot to follow.
    take(service, f.clock.now());

    bool sawMentions = false;
    bool sawTestFolders = false;
    for (int step = 0; step < 200; ++step) {
        SCOPED_TRACE(step);
        QStringList touched;
        // With no file left, creating one is the only step that can be taken.
        const int kind = files.isEmpty() ? 1 : pick(4);
        if (kind == 0) {  // edit
            const QString path = files[pick(int(files.size()))];
            f.write(root + u'/' + path, content());
            touched << path;
        } else if (kind == 1) {  // create
            const QString path = newPath();
            f.write(root + u'/' + path, content());
            // The name may belong to a file that is there already. It is then overwritten and must
            // not be listed a second time.
            if (!files.contains(path)) files.append(path);
            touched << path;
        } else if (kind == 2) {  // delete
            const QString path = files.takeAt(pick(int(files.size())));
            QFile::remove(root + u'/' + path);
            touched << path;
        } else {  // move
            const QString from = files.takeAt(pick(int(files.size())));
            const QString to = newPath();
            // Renaming in Qt does not replace an existing file, so a file in the way is removed
            // first and taken off the list.
            QFile::remove(root + u'/' + to);
            files.removeAll(to);
            // The target folder may not have been made yet, and renaming does not create it.
            QDir().mkpath(QFileInfo(root + u'/' + to).absolutePath());
            QFile::rename(root + u'/' + from, root + u'/' + to);
            files.append(to);
            // A move is handed over as two paths, the one that went and the one that came.
            touched << from << to;
        }
        f.clock.advance(60);
        deliver(f, id, root, touched);
        const Snapshot kept = take(service, f.clock.now());
        // Read from scratch and not kept by the service, so the next step still follows the
        // snapshot taken just before this one.
        auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        ASSERT_TRUE(fresh.has_value()) << fresh.error().description.toStdString();
        // An ASSERT, so the test ends at the first step that differs; the steps after it would
        // only repeat the damage.
        ASSERT_EQ(differences(*kept, **fresh), QStringList{});
        // What the caches carried over for the unchanged files make of it, too.
        ASSERT_EQ(derivedDifferences(*kept, **fresh, f.clock.now()), QStringList{});
        // Collected over all steps, because the files that happen to be there at the end need not
        // have a mention or a test folder.
        sawMentions = sawMentions || !kept->mentions().empty();
        sawTestFolders = sawTestFolders || !kept->testFolders().empty();
    }
    const SnapshotReuse reuse = ServiceFixture::result(service.snapshotReuse());
    EXPECT_GT(reuse.followed, 150);
    // These parts are taken over in each snapshot that follows another, whatever the change was,
    // so the counts have to be equal.
    EXPECT_EQ(reuse.fileFacts, reuse.followed);
    EXPECT_EQ(reuse.tagLinks, reuse.followed);
    EXPECT_GT(reuse.detection, 150);
    EXPECT_GT(reuse.sites, 20);
    // Some steps touch what the sites are made from and others do not. Together the two bounds on
    // the sites show that both ways were taken: parts reused and parts built again.
    EXPECT_LT(reuse.sites, reuse.followed);
    EXPECT_EQ(reuse.items, reuse.followed);
    // The generated folder has what the parts taken over are made of.
    const Snapshot last = take(service, f.clock.now());
    EXPECT_FALSE(last->sites().empty());
    EXPECT_FALSE(last->blogSuggestions().empty());
    EXPECT_FALSE(last->suggestions().empty());
    EXPECT_FALSE(last->focusFiles().empty());
    EXPECT_TRUE(sawMentions);
    EXPECT_TRUE(sawTestFolders);
}

// The same in batches: each step hands over several changes at once, and most batches bring
// new files whose paths sort after every file there is (a sync or a checkout adding notes),
// mixed with edits, deletions and moves of others. Every snapshot that follows equals one read
// from scratch.
TEST(ServiceSnapshot, KeptRowsMatchAFreshReadAfterRandomBatches)
{
    ServiceFixture f;
    const QString root = f.folder(u"gen"_s);
    // Fixed for the same reason as in the test before, with another seed so that the two do not
    // walk through the same choices.
    std::mt19937 random(11);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const QStringList folders{u""_s,      u"app"_s,       u"app/tests"_s,
                              u"notes"_s, u"notes/old"_s, u"app/site/content/posts"_s};
    const auto content = [&] {
        static const char* const lines[] = {"- [ ] open task #todo\n", "- [x] done task #todo\n",
                                            "- [ ] an idea #idea\n",   "## Section\n",
                                            "plain words\n",           "- [ ] ask @ann #todo\n",
                                            "- [ ] later #todo #p2\n", "#focus\n"};
        QByteArray text;
        if (pick(4) == 0)
            text += "---\ndate: 2024-01-0" + QByteArray::number(1 + pick(9)) + "\n---\n";
        const int count = 1 + pick(5);
        for (int i = 0; i < count; ++i) text += lines[pick(int(std::size(lines)))];
        return text;
    };
    QStringList files;
    const auto newPath = [&] {
        const QString folder = folders[pick(int(folders.size()))];
        const QString name = u"n%1.md"_s.arg(random() % 1000);
        return folder.isEmpty() ? name : folder + u'/' + name;
    };
    // Paths after every other: each new one sorts after the ones before it, in a folder that
    // sorts last, or in one of the folders of a project with tests.
    int last = 0;
    const auto laterPath = [&] {
        ++last;
        // The number is padded to five digits, so that 2 and 10 become z00002 and z00010 and sort
        // as numbers do. Unpadded, "z10" would come before "z2".
        const QString name = u"z%1.md"_s.arg(last, 5, 10, QChar(u'0'));
        return pick(3) == 0 ? u"zz/tests/"_s + name : u"zz/"_s + name;
    };
    f.write(root + u"/app/.git/HEAD"_s, "ref: refs/heads/main\n");
    // Makes zz a project of its own, so the files added there bring a project's test folder with
    // them.
    f.write(root + u"/zz/.git/HEAD"_s, "ref: refs/heads/main\n");
    f.write(root + u"/app/site/hugo.toml"_s, "title = \"Site\"\n");
    for (int i = 0; i < 15; ++i) {
        const QString path = newPath();
        if (files.contains(path)) continue;
        f.write(root + u'/' + path, content());
        files.append(path);
    }
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    take(service, f.clock.now());

    int laterBatches = 0;
    for (int step = 0; step < 60; ++step) {
        SCOPED_TRACE(step);
        QStringList touched;
        // Three batches in four bring two to six new files at the end.
        if (pick(4) != 0) {
            ++laterBatches;
            for (int i = 0, n = 2 + pick(5); i < n; ++i) {
                const QString path = laterPath();
                f.write(root + u'/' + path, content());
                files.append(path);
                touched << path;
            }
        }
        // Up to two further changes in the same batch. They pick from the whole list, so a file
        // added a few lines above can be edited, moved or deleted before the service has heard of
        // it. The list is tested again in each round because a deletion may have emptied it.
        for (int i = 0, n = pick(3); i < n && !files.isEmpty(); ++i) {
            const int kind = pick(3);
            if (kind == 0) {  // edit
                const QString path = files[pick(int(files.size()))];
                f.write(root + u'/' + path, content());
                touched << path;
            } else if (kind == 1) {  // delete
                const QString path = files.takeAt(pick(int(files.size())));
                QFile::remove(root + u'/' + path);
                touched << path;
            } else {  // move
                const QString from = files.takeAt(pick(int(files.size())));
                const QString to = newPath();
                QFile::remove(root + u'/' + to);
                // Keeps the list free of duplicates when the move lands on a file that was already
                // there.
                files.removeAll(to);
                QDir().mkpath(QFileInfo(root + u'/' + to).absolutePath());
                QFile::rename(root + u'/' + from, root + u'/' + to);
                files.append(to);
                touched << from << to;
            }
        }
        f.clock.advance(60);
        // May be empty when neither kind of change was drawn; the snapshot must come out right
        // then too.
        deliver(f, id, root, touched);
        const Snapshot kept = take(service, f.clock.now());
        auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        ASSERT_TRUE(fresh.has_value()) << fresh.error().description.toStdString();
        ASSERT_EQ(differences(*kept, **fresh), QStringList{});
        ASSERT_EQ(derivedDifferences(*kept, **fresh, f.clock.now()), QStringList{});
    }
    // Guards the test itself: three quarters of 60 steps would be 45, and far fewer would mean
    // that the case in question was hardly tried.
    EXPECT_GT(laterBatches, 30);
    const SnapshotReuse reuse = ServiceFixture::result(service.snapshotReuse());
    EXPECT_GT(reuse.followed, 40);
    const Snapshot end = take(service, f.clock.now());
    // The test folder inside zz should have been found by now, which shows that the late files did
    // reach the parts derived from them.
    EXPECT_FALSE(end->testFolders().empty());
}

// Files that sort after every file with items go in behind them in path order, however many
// one batch brings.
TEST(ServiceSnapshot, FilesAddedAfterEveryOtherKeepPathOrder)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    // The only file with a task at first. The other four are indexed too but have no items, so the
    // item tables end with this file.
    f.write(root + u"/a.md"_s, "- [ ] first #todo\n");
    for (const char* name : {"m.md", "x.md", "y.md", "z.md"})
        f.write(root + u'/' + name, "Words\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    take(service, f.clock.now());

    // Four files gain their first item in a single batch, and all of them belong behind the one
    // that is there.
    const QStringList later{u"m.md"_s, u"x.md"_s, u"y.md"_s, u"z.md"_s};
    for (const QString& path : later)
        f.write(root + u'/' + path, "- [ ] " + path.toUtf8() + " #todo\n");
    const SnapshotReuse before = ServiceFixture::result(service.snapshotReuse());
    f.clock.advance(60);
    deliver(f, id, root, later);
    const Snapshot kept = take(service, f.clock.now());
    // One more snapshot took over the item tables. If they had been built anew, the order would be
    // right without the insertion having been tried.
    EXPECT_EQ(ServiceFixture::result(service.snapshotReuse()).items - before.items, 1);
    QStringList order;
    for (const IndexedItem& item : kept->items()) order.append(item.item.path);
    EXPECT_EQ(order, (QStringList{u"a.md"_s, u"m.md"_s, u"x.md"_s, u"y.md"_s, u"z.md"_s}));
    auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(differences(*kept, **fresh), QStringList{});
}

// A snapshot that follows another after one file changed shares every other file's items with
// it (and with the kept rows) instead of copying them; only the changed file's run is new.
TEST(ServiceSnapshot, AFollowingSnapshotSharesTheUnchangedFilesItems)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    for (const char* name : {"a.md", "b.md", "c.md"})
        f.write(root + u'/' + name, "- [ ] one #todo\n- [ ] two #todo\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    const Snapshot first = take(service, f.clock.now());
    // One run for each file, in path order, which the positions used below rely on.
    ASSERT_EQ(first->items().itemRuns().size(), 3u);

    f.write(root + u"/b.md"_s, "- [ ] changed #todo\n");
    f.clock.advance(60);
    deliver(f, id, root, {u"b.md"_s});
    const Snapshot kept = take(service, f.clock.now());
    const std::vector<SnapshotItems::Run>& before = first->items().itemRuns();
    const std::vector<SnapshotItems::Run>& now = kept->items().itemRuns();
    ASSERT_EQ(now.size(), 3u);
    // Equal runs mean that the same items are shared, not merely that the contents agree; a.md and
    // c.md were left alone, and b.md in the middle has to get a run of its own.
    EXPECT_EQ(now[0], before[0]);
    EXPECT_NE(now[1], before[1]);
    EXPECT_EQ(now[2], before[2]);
    // Two items from a.md, one from the changed b.md and two from c.md.
    EXPECT_EQ(kept->items().size(), 5u);
    auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(differences(*kept, **fresh), QStringList{});
}

// Edits of one file after another, each after the service was idle, patch in place the copy of
// the item tables made meanwhile: a file that changes, gains its first items or loses its last,
// or that is new after every other, and each snapshot shares the other files' runs with the one
// before and equals one read from scratch.
TEST(ServiceSnapshot, OneFileEditsPatchTheItemTablesInPlace)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    for (const char* name : {"a.md", "b.md", "c.md"})
        f.write(root + u'/' + name, "- [ ] one #todo\n- [ ] two #todo\n");
    // Has a row among the files but no items, so that one of the edits can give it its first.
    f.write(root + u"/m.md"_s, "Words\n");
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    Snapshot earlier = take(service, f.clock.now());
    const SnapshotReuse before = ServiceFixture::result(service.snapshotReuse());

    // The counts start at 6, from three files with two tasks. b.md drops to one task, which makes
    // 5; m.md gains one, 6; a.md loses both, 4; the new z.md brings two, 6; and b.md goes from one
    // to three, 8.
    const struct {
        const char* path;
        const char* text;
        qsizetype items;  // in the whole snapshot afterwards
    } edits[] = {
        {"b.md", "- [ ] changed #todo\n", 5},
        {"m.md", "- [ ] first #todo\n", 6},
        {"a.md", "Words only\n", 4},
        {"z.md", "- [ ] last #todo\n- [ ] more #todo\n", 6},
        {"b.md", "- [ ] again #todo\n- [ ] and #todo\n- [ ] more #todo\n", 8},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.path);
        f.write(root + u'/' + QString::fromUtf8(edit.path), edit.text);
        f.clock.advance(60);
        deliver(f, id, root, {QString::fromUtf8(edit.path)});
        const Snapshot kept = take(service, f.clock.now());
        ASSERT_EQ(qsizetype(kept->items().size()), edit.items);
        for (const SnapshotItems::Run& run : kept->items().itemRuns()) {
            const RootPath file = SnapshotItems::fileOf(run);
            // The edited file has a new run, or none if its last item went, so there is nothing to
            // share.
            if (file.path == QString::fromUtf8(edit.path)) continue;
            // Looked up by file and not by position, because a file that gains or loses its run
            // shifts the ones behind it.
            const auto was =
                std::ranges::find(earlier->items().itemRuns(), file, &SnapshotItems::fileOf);
            ASSERT_NE(was, earlier->items().itemRuns().end());
            EXPECT_EQ(run, *was);
        }
        auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        ASSERT_TRUE(fresh.has_value()) << fresh.error().description.toStdString();
        ASSERT_EQ(differences(*kept, **fresh), QStringList{});
        ASSERT_EQ(derivedDifferences(*kept, **fresh, f.clock.now()), QStringList{});
        // The next edit is measured against this snapshot, so sharing is checked from each step to
        // the next and not just against the start.
        earlier = kept;
    }
    const SnapshotReuse after = ServiceFixture::result(service.snapshotReuse());
    // All five edits went the short way, patched in place. A copy made instead would give equal
    // snapshots, and only this counter would show it.
    EXPECT_EQ(after.itemsInPlace - before.itemsInPlace, qint64(std::size(edits)));
    EXPECT_EQ(after.items - before.items, qint64(std::size(edits)));
}

// The items of one file hold each text that is the same for all of them once: the folder, the
// path (the items' and their anchors'), the section and the inherited tags. So do the items of
// a file read again after it changed.
TEST(ServiceSnapshot, TheItemsOfAFileShareTheirTexts)
{
    ServiceFixture f;
    const QString root = f.folder(u"work"_s);
    // The front matter gives an inherited tag and the heading a section, so that these texts exist
    // to be shared by the three tasks.
    const QByteArray text =
        "---\ntags: [plan]\n---\n## Launch #p1\n- [ ] one #todo\n"
        "- [ ] two #todo\n- [x] three #todo\n";
    f.write(root + u"/notes/a.md"_s, text);
    IndexService& service = f.make(false);
    const QString id = f.addRoot(root);
    // Equal contents are not enough: the two strings must also point to the same characters in
    // memory. Two separately made copies of a text would be equal and still take up the space
    // twice.
    const auto shared = [](const QString& a, const QString& b) {
        return a == b && a.constData() == b.constData();
    };
    // The same checks run twice: on the items of the first reading and on those read again after a
    // task was added at the end of the loop's first round.
    for (const char* when : {"first read", "after a change"}) {
        SCOPED_TRACE(when);
        const Snapshot snapshot = take(service, f.clock.now());
        ASSERT_EQ(snapshot->items().itemRuns().size(), 1u);
        const SnapshotItems::Items& run = *snapshot->items().itemRuns().front();
        ASSERT_GE(run.size(), 3u);
        const IndexedItem& first = run.front();
        ASSERT_TRUE(first.item.section);
        ASSERT_FALSE(first.item.inheritedTags.empty());
        for (const IndexedItem& indexed : run) {
            EXPECT_TRUE(shared(indexed.root, first.root));
            EXPECT_TRUE(shared(indexed.item.path, first.item.path));
            // Compared with the item's path, not with the first anchor's: items and anchors are to
            // use one and the same text.
            EXPECT_TRUE(shared(indexed.item.anchor.path, first.item.path));
            ASSERT_TRUE(indexed.item.section);
            EXPECT_TRUE(shared(*indexed.item.section, *first.item.section));
            ASSERT_EQ(indexed.item.inheritedTags.size(), first.item.inheritedTags.size());
            for (size_t i = 0; i < first.item.inheritedTags.size(); ++i)
                EXPECT_TRUE(
                    shared(indexed.item.inheritedTags[i].raw, first.item.inheritedTags[i].raw));
            ASSERT_FALSE(indexed.item.tags.empty());
            // The tag written on each task line is held once too, although it is read from a
            // different line each time.
            EXPECT_TRUE(shared(indexed.item.tags.front().raw, first.item.tags.front().raw));
        }
        f.write(root + u"/notes/a.md"_s, text + "- [ ] four #todo\n");
        f.clock.advance(60);
        deliver(f, id, root, {u"notes/a.md"_s});
    }
}

// A snapshot asked for just before a stop is given up rather than made, so the stop does not
// wait for it, whether it was to read every row or a change's alone. Nothing of it is kept: once
// the folders are open again the next snapshot is the one a read from scratch makes.
TEST(ServiceSnapshot, ASnapshotAskedBeforeAStopIsGivenUpAndLeavesNothingHalfMade)
{
    struct Case {
        const char* name;
        bool earlierSnapshot;
    };
    for (const Case& c : {Case{"every row to read", false}, Case{"a change to read", true}}) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        const QString root = f.folder(u"ws"_s);
        writeWorkspace(f, root);
        IndexService& first = f.make(false);
        const QString id = f.addRoot(root);
        ServiceFixture::finish(first.stop());

        // Started, not just launched: the folders are open, so in the first case the snapshot
        // asked for has every row to read.
        IndexService& service = f.make(false);
        ASSERT_TRUE(ServiceFixture::result(service.start()).has_value());
        // With a snapshot already kept and a change delivered after it, the next one would have to
        // read only the changed file's rows.
        if (c.earlierSnapshot) {
            take(service, f.clock.now());
            ServiceFixture::write(root + u"/app/TODO.md"_s, "- [ ] a task of its own #todo\n");
            f.clock.advance(60);
            deliver(f, id, root, {u"app/TODO.md"_s});
        }
        // The service is held while the snapshot and then the stop are asked for.
        std::promise<void> gate;
        const std::shared_future<void> opened = gate.get_future().share();
        const auto held = service.withStore([opened](Store&) { opened.wait(); });
        const auto asked = service.snapshot(f.clock.now());
        // Asked for after the snapshot and before the gate opens; this order is what the test is
        // about.
        const QFuture<void> stopped = service.stop();
        gate.set_value();
        // The request ends with an error and no snapshot. The gate has to be open by now, or this
        // would wait for ever.
        EXPECT_FALSE(ServiceFixture::result(asked).has_value());
        ServiceFixture::finish(stopped);

        // The same service is opened again, so anything half made that it had kept would show up
        // in the comparison below.
        ASSERT_TRUE(ServiceFixture::result(service.start()).has_value());
        const Snapshot kept = take(service, f.clock.now());
        auto fresh = ServiceFixture::result(service.snapshot(f.clock.now(), true));
        ASSERT_TRUE(fresh.has_value()) << fresh.error().description.toStdString();
        // Rules out that both snapshots are equal because both are empty.
        EXPECT_FALSE(kept->items().empty());
        EXPECT_EQ(differences(*kept, **fresh), QStringList());
        EXPECT_EQ(derivedDifferences(*kept, **fresh, f.clock.now()), QStringList());
        ServiceFixture::finish(service.stop());
    }
}
