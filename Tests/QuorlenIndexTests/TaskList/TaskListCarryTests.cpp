// A snapshot that follows another carries the task lists' caches over for its unchanged files:
// the result must equal what a snapshot built from every item gets.
#include "Snapshot/IndexSnapshot.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;
using namespace Qt::StringLiterals;

namespace {

using Files = std::map<QString, std::vector<IndexedItem>>;

// Gives a section heading with a task tag. The children are line numbers in the same file, so they
// have to match the lines of the child() items next to it: the Launch heading in base() names 2
// and 3, and those are the lines of its two children.
IndexedItem heading(const QString& path, qsizetype line, const QString& text,
                    std::vector<qsizetype> children)
{
    IndexedItem indexed = task(u"R"_s, path, line, text);
    indexed.item.source = ItemSource::taggedHeading();
    indexed.item.childLines = std::move(children);
    return indexed;
}

IndexedItem child(const QString& path, qsizetype line, const QString& text)
{
    IndexedItem indexed = task(u"R"_s, path, line, text);
    indexed.item.source = ItemSource::sectionChild();
    return indexed;
}

// Files in path order, as the index lists them.
Files base()
{
    // Spelled with the single code point U+00E9. The same name written as e plus the combining
    // accent U+0301 is a different string and map key, although the two are equal once normalised;
    // one change below adds that second file.
    const QString cafe = u"caf\u00e9.md"_s;
    return {
        {u"a.md"_s,
         {heading(u"a.md"_s, 1, u"Launch #todo"_s, {2, 3}), child(u"a.md"_s, 2, u"write notes"_s),
          child(u"a.md"_s, 3, u"book hall #p1"_s)}},
        {u"b.md"_s,
         {task(u"R"_s, u"b.md"_s, 4, u"ship #focus #p0"_s),
          task(u"R"_s, u"b.md"_s, 9, u"review #snooze(2025-03-12)"_s)}},
        {cafe, {task(u"R"_s, cafe, 2, u"order beans"_s)}},
        {u"m.md"_s, {task(u"R"_s, u"m.md"_s, 5, u"mail Ann"_s)}},
        {u"tests/t.md"_s, {task(u"R"_s, u"tests/t.md"_s, 1, u"login works #test"_s)}},
    };
}

// Files in "a" and "b" lie in project P; the tag #p1 links to project Q.
std::vector<IndexedItem> flat(const Files& files)
{
    std::vector<IndexedItem> items;
    for (const auto& [path, list] : files) {
        for (IndexedItem item : list) {
            // Goes by the first letter of the path, so files that the changes add as 0.md or k.md
            // stay outside P.
            if (path.startsWith(u'a') || path.startsWith(u'b')) item = inProject(item, u"P"_s);
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Builds a snapshot that stands on its own: nothing is carried over unless a test calls follow()
// on it. The tests make that call before warm(), because warm() is what fills the caches.
std::shared_ptr<IndexSnapshot> made(const Files& files)
{
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setItems(flat(files));
    snapshot->setTagLinks({{u"p1"_s, TagLink{TagLink::Matched{RootPath{u"R"_s, u"Q"_s}}}}});
    return snapshot;
}

// The facts with each item's file named rather than numbered: files whose names are equal once
// normalised may be numbered in either order.
struct NamedFacts {
    RootPath file;
    qsizetype place;
    int priority;
    bool focus, ownFocus, testsFile;
    QStringList category;
    bool operator==(const NamedFacts&) const = default;
};

// Walks the facts by item number and turns each item's file number into its RootPath, since two
// indexes may number the same files differently and still be right.
std::vector<NamedFacts> named(const TaskListFileIndex& index)
{
    std::vector<NamedFacts> result;
    for (qsizetype at = 0; at < qsizetype(index.facts.size()); ++at) {
        const TaskListItemFacts& facts = index.facts[size_t(at)];
        result.push_back({index.files[size_t(index.file(at))], index.place(at), facts.priority,
                          facts.focus, facts.ownFocus, facts.testsFile, facts.category});
    }
    return result;
}

// Each run's file and positions.
std::vector<std::tuple<RootPath, qsizetype, qsizetype>> namedRuns(const TaskListFileIndex& index)
{
    std::vector<std::tuple<RootPath, qsizetype, qsizetype>> result;
    for (const TaskListFileIndex::Run& run : index.runs)
        result.emplace_back(index.fileOf(run), run.begin, run.end);
    return result;
}

// Each file's texts by file, and whether each item is a tagged heading.
using Texts = std::map<RootPath, std::tuple<QString, std::optional<RootPath>, QString>>;
std::pair<Texts, std::vector<bool>> texts(const IndexSnapshot& snapshot)
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const TaskListFileTexts::Lists& lists = index.texts->of(index, snapshot.items());
    // Keyed by file, so the order of the list is lost here; textsInPlace() checks that separately.
    Texts byFile;
    for (const TaskListFileText& text : lists.files)
        byFile[text.file] = {text.name, text.project, text.source};
    return {byFile, lists.taggedHeadings};
}

// Whether each file's texts stand at the file's own place in the lists.
bool textsInPlace(const IndexSnapshot& snapshot)
{
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    const TaskListFileTexts::Lists& lists = index.texts->of(index, snapshot.items());
    if (lists.files.size() != index.files.size()) return false;
    for (size_t at = 0; at < index.files.size(); ++at)
        if (lists.files[at].file != index.files[at]) return false;
    return true;
}

// A file's texts in the snapshot's lists; null when it has none.
const TaskListFileText* textOf(const IndexSnapshot& snapshot, const QString& path)
{
    // The pointer leads into the snapshot's own lists rather than to a copy, so comparing
    // addresses from two snapshots tells whether a text is shared.
    const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
    for (const TaskListFileText& text : index.texts->of(index, snapshot.items()).files)
        if (text.file.path == path) return &text;
    return nullptr;
}

// The task lists' builders, counting in `searched` the items the search builder is given.
IndexSnapshot::TaskListBuilders counting(size_t& searched)
{
    // Takes the ordinary builders and wraps just the search one, which still does its work after
    // adding the size of its input. The counter is held by reference, so it must outlive the
    // returned builders; a second call would add to the first.
    IndexSnapshot::TaskListBuilders builders = TaskList::builders();
    builders.searchFields = [&searched](const SnapshotItems& items) {
        searched += items.size();
        return TaskList::searchFields(items);
    };
    return builders;
}

// The paths in changed must name every file that apply touches, since the following snapshot is
// told of nothing else. The expected count is the number of items those files hold afterwards: the
// edited a.md has 3 and gains 1, so 4; the removed m.md holds none, so 0.
struct Change {
    const char* name;
    std::function<void(Files&)> apply;
    QStringList changed;
    size_t searched;  // items the search builder is given when carrying over
};

}  // namespace

TEST(TaskListCarry, FollowingSnapshotEqualsOneBuiltFromEveryItem)
{
    const QString cafe = u"caf\u00e9.md"_s;
    const QString decomposed = u"cafe\u0301.md"_s;
    const std::vector<Change> changes{
        {"an edited file",
         [](Files& files) {
             files[u"a.md"_s][1].item.text = u"- [ ] write the notes"_s;
             files[u"a.md"_s].push_back(task(u"R"_s, u"a.md"_s, 7, u"call #p2"_s));
         },
         {u"a.md"_s},
         4},
        {"a file that gains its first items",
         [](Files& files) { files[u"k.md"_s] = {task(u"R"_s, u"k.md"_s, 3, u"new #focus"_s)}; },
         {u"k.md"_s},
         1},
        {"a file that loses its items",
         [](Files& files) { files.erase(u"m.md"_s); },
         {u"m.md"_s},
         0},
        {"a file whose name equals another once normalised",
         [&](Files& files) {
             // In the map this name sorts before the composed one, because e (U+0065) comes before
             // U+00E9, so the new file takes a place ahead of the old.
             files[decomposed] = {task(u"R"_s, decomposed, 2, u"grind beans"_s),
                                  task(u"R"_s, decomposed, 4, u"clean mill"_s)};
         },
         {decomposed},
         2},
        {"lines moved in a file with a focus",
         [](Files& files) {
             // The lines go from 4 to 6 and from 9 to 2, so the review now stands above the focus
             // task, and the swap puts the two back in line order.
             files[u"b.md"_s][0].item.line = 6;
             files[u"b.md"_s][1].item.line = 2;
             std::swap(files[u"b.md"_s][0], files[u"b.md"_s][1]);
         },
         {u"b.md"_s},
         2},
        {"a file gains items before the first",
         [](Files& files) {
             // 0.md sorts before a.md, so each unchanged item moves up by one number, while the
             // last file is edited as well: carried results must be renumbered, not just copied.
             files[u"0.md"_s] = {task(u"R"_s, u"0.md"_s, 1, u"first"_s)};
             files[u"tests/t.md"_s][0].item.text = u"- [ ] login fails #test"_s;
         },
         {u"0.md"_s, u"tests/t.md"_s},
         2},
    };

    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::shared_ptr<IndexSnapshot> before = made(base());
        before->warm(TaskList::builders());

        Files after = base();
        change.apply(after);
        const std::shared_ptr<IndexSnapshot> full = made(after);
        full->warm(TaskList::builders());

        // Holds the same items as full, but is told of its predecessor before it is warmed. full
        // hears of none and so builds everything, which makes it the yardstick.
        const std::shared_ptr<IndexSnapshot> following = made(after);
        QSet<RootPath> changed;
        for (const QString& path : change.changed) changed.insert(RootPath{u"R"_s, path});
        following->follow(before, changed);
        size_t searched = 0;
        following->warm(counting(searched));

        EXPECT_EQ(searched, change.searched);
        for (const QString& project : {u"P"_s, u"Q"_s})
            EXPECT_EQ(following->items(RootPath{u"R"_s, project}),
                      full->items(RootPath{u"R"_s, project}));
        EXPECT_EQ(following->searchFields(&TaskList::searchFields),
                  full->searchFields(&TaskList::searchFields));
        const TaskListFileIndex& carried = TaskListFileIndex::of(*following);
        const TaskListFileIndex& all = TaskListFileIndex::of(*full);
        EXPECT_EQ(namedRuns(carried), namedRuns(all));
        EXPECT_EQ(carried.order, all.order);
        EXPECT_EQ(named(carried), named(all));
        EXPECT_EQ(carried.groups, all.groups);
        EXPECT_EQ(carried.p0s, all.p0s);
        EXPECT_EQ(texts(*following), texts(*full));
        EXPECT_TRUE(textsInPlace(*following));
        // An unchanged file's texts are the earlier snapshot's, not spelled again.
        EXPECT_TRUE(textOf(*following, u"tests/t.md"_s) == textOf(*before, u"tests/t.md"_s) ||
                    change.changed.contains(u"tests/t.md"_s));
        // Files with names equal once normalised share a group, whichever came first.
        if (after.contains(decomposed)) {
            // Groups are stored by file number, so the file's place in files gives the index. Both
            // files are in this snapshot, so the search finds them.
            const auto group = [&](const QString& path) {
                const auto at =
                    std::find(carried.files.begin(), carried.files.end(), RootPath{u"R"_s, path});
                return carried.groups[size_t(at - carried.files.begin())];
            };
            EXPECT_EQ(group(cafe), group(decomposed));
        }
    }
}

TEST(TaskListCarry, NothingIsCarriedWhenAFileIsNotTogether)
{
    const std::shared_ptr<IndexSnapshot> before = made(base());
    before->warm(TaskList::builders());
    // An unchanged file whose items are split: everything is built again.
    std::vector<IndexedItem> items = flat(base());
    std::swap(items[3], items.back());
    const auto following = std::make_shared<IndexSnapshot>();
    following->setItems(items);
    following->follow(before, {RootPath{u"R"_s, u"a.md"_s}});
    size_t searched = 0;
    following->warm(counting(searched));
    // a.md alone is named as changed and holds 3 items, so a carry would have given 3; the full
    // count of 8 shows that everything was built again.
    EXPECT_EQ(searched, items.size());
}

TEST(TaskListCarry, TheP0TasksFollowTheItems)
{
    const auto texts = [](const std::shared_ptr<IndexSnapshot>& snapshot) {
        QStringList listed;
        for (const qsizetype at : TaskListFileIndex::of(*snapshot).p0s)
            listed.append(snapshot->items()[size_t(at)].item.anchor.text);
        return listed;
    };
    Files files = base();
    files[u"a.md"_s].push_back(heading(u"a.md"_s, 8, u"Later #p0 #todo"_s, {}));
    files[u"m.md"_s].push_back(done(task(u"R"_s, u"m.md"_s, 2, u"paid #p0"_s)));
    files[u"m.md"_s].push_back(task(u"R"_s, u"m.md"_s, 7, u"call"_s, u"#p0"_s));
    files[u"TESTS.md"_s] = {task(u"R"_s, u"TESTS.md"_s, 3, u"logout works #p0"_s)};
    const std::shared_ptr<IndexSnapshot> before = made(files);
    before->warm(TaskList::builders());
    // Tagged headings and tests are no #p0 tasks; done ones are, by file and line.
    EXPECT_EQ(texts(before), (QStringList{u"ship #focus #p0"_s, u"paid #p0"_s, u"call"_s}));

    files[u"0.md"_s] = {task(u"R"_s, u"0.md"_s, 1, u"first #p0"_s)};
    // Just the tags change while the anchor text keeps #p0, and the task must still leave the
    // list: the tags decide, not the text.
    files[u"b.md"_s][0].item.tags = TagExtractor::tags(u"ship #focus #p1"_s);
    const std::shared_ptr<IndexSnapshot> full = made(files);
    const std::shared_ptr<IndexSnapshot> following = made(files);
    following->follow(before, {RootPath{u"R"_s, u"0.md"_s}, RootPath{u"R"_s, u"b.md"_s}});
    following->warm(TaskList::builders());
    EXPECT_EQ(texts(following), (QStringList{u"first #p0"_s, u"paid #p0"_s, u"call"_s}));
    // Positions matter as well as texts. In the order flat() gives, "paid" and "call" stand at 9
    // and 10 before the change and at 10 and 11 after it, because 0.md puts one item in front.
    EXPECT_EQ(TaskListFileIndex::of(*following).p0s, TaskListFileIndex::of(*full).p0s);
}

// An unchanged file's item facts, its texts and its entry in the file list are the earlier
// index's very same objects, whether or not files came or went (and so were numbered again);
// the earlier index is left as it was.
TEST(TaskListCarry, UnchangedFilesShareTheirFacts)
{
    // The three cases differ in numbering: the edit keeps each number, 0.md moves the others up by
    // one, and the loss of b.md moves the items after it down by two.
    const struct {
        const char* name;
        std::function<void(Files&)> apply;
        QString changed;
    } cases[] = {
        {"an edited file",
         [](Files& files) { files[u"a.md"_s][1].item.text = u"- [ ] write the notes"_s; },
         u"a.md"_s},
        {"a file that gains its first items",
         [](Files& files) { files[u"0.md"_s] = {task(u"R"_s, u"0.md"_s, 1, u"first"_s)}; },
         u"0.md"_s},
        {"a file that loses its last items", [](Files& files) { files.erase(u"b.md"_s); },
         u"b.md"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<IndexSnapshot> before = made(base());
        before->warm(TaskList::builders());
        const std::vector<NamedFacts> earlier = named(TaskListFileIndex::of(*before));
        Files after = base();
        c.apply(after);
        const std::shared_ptr<IndexSnapshot> following = made(after);
        following->follow(before, {RootPath{u"R"_s, c.changed}});
        following->warm(TaskList::builders());

        const TaskListFileIndex& was = TaskListFileIndex::of(*before);
        const TaskListFileIndex& now = TaskListFileIndex::of(*following);
        for (size_t run = 0; run < now.runs.size(); ++run) {
            const RootPath& file = now.fileOf(now.runs[run]);
            const auto old = std::ranges::find_if(
                was.runs, [&](const TaskListFileIndex::Run& r) { return was.fileOf(r) == file; });
            if (file.path == c.changed || old == was.runs.end()) continue;
            for (qsizetype item = 0; item < now.runs[run].end - now.runs[run].begin; ++item) {
                // Item numbers may differ between the two indexes, so items are paired by their
                // position in the file's run: order turns that position into each index's own item
                // number. An unchanged file has the same number of items in both runs, which keeps
                // the old index in range.
                const auto at = size_t(now.order[size_t(now.runs[run].begin + item)]);
                const auto from = size_t(was.order[size_t(old->begin + item)]);
                // Addresses are compared, since equal values in a fresh copy would not prove
                // sharing.
                EXPECT_EQ(&now.facts[at], &was.facts[from]) << file.path.toStdString();
            }
            const auto text = [&](const IndexSnapshot& snapshot) {
                const TaskListFileIndex& index = TaskListFileIndex::of(snapshot);
                for (const TaskListFileText& made : index.texts->of(index, snapshot.items()).files)
                    if (made.file == file) return &made;
                return static_cast<const TaskListFileText*>(nullptr);
            };
            EXPECT_EQ(text(*following), text(*before)) << file.path.toStdString();
            const auto listed = [&](const TaskListFileIndex& index) {
                return &*std::ranges::find(index.files, file);
            };
            EXPECT_EQ(listed(now), listed(was)) << file.path.toStdString();
        }
        // Sharing means the following snapshot holds the same objects, so renumbering through them
        // would show here as a change to the earlier index.
        EXPECT_EQ(named(was), earlier);
    }
}
