/*
 * Checks the order in which focus candidates are offered. Candidates are ranked, placements then
 * move single ones to the front or behind another, and skips finally send theirs to the back. The
 * same rules are run over plain items, over shared handles and over bare keys, and the results
 * must agree. Keys tie placements and skips to candidates, so a key that matches no candidate must
 * change nothing.
 */
#include "TaskList/TaskList.h"
#include "TaskListFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::tasklist_fixture;

namespace {

QStringList texts(const std::vector<IndexedItem>& items)
{
    QStringList result;
    for (const IndexedItem& item : items) result.append(item.item.anchor.text);
    return result;
}

TaskList::Key keyOf(const IndexedItem& item)
{
    return TaskList::key(item);
}

}  // namespace

TEST(TaskListQueue, RanksThenPlacesThenSkips)
{
    IndexSnapshot snapshot;
    // A and B share z.md, which has no change date, so the line decides between them and both rank
    // behind "recent".
    const IndexedItem a = task("r1", "z.md", 1, "A #focus");
    const IndexedItem b = task("r1", "z.md", 2, "B #focus");
    const IndexedItem p0 = task("r1", "a.md", 1, "urgent #focus #p0");
    const IndexedItem today = task("r1", "b.md", 1, "today #focus");
    // Its whole text is "#focus", which is how it shows up in the expected lists.
    IndexedItem projectFocus = task("r1", "app", 0, "#focus");
    projectFocus.fileFocus = FileFocusFacts("app", "", 1, std::nullopt, std::nullopt);
    projectFocus.fileFocus->files = 2;
    const IndexedItem recent = task("r1", "c.md", 1, "recent #focus");
    snapshot.setChanged({{RootPath{"r1", "c.md"}, noon()}});
    const std::vector<IndexedItem> candidates{a, b, p0, today, projectFocus, recent};
    const QSet<TaskList::Key> setToday{keyOf(today)};

    EXPECT_EQ(texts(TaskList::queueOf(candidates, setToday, {}, {}, snapshot)),
              (QStringList{"#focus", "today #focus", "urgent #focus #p0", "recent #focus",
                           "A #focus", "B #focus"}));

    using Placement = FocusPrompts::Placement;
    const Placement aFront{keyOf(a), std::nullopt, "D"};
    const Placement bBehindA{keyOf(b), keyOf(a), "D"};
    const Placement ghost{TaskList::fileKey({"r1", "ghost.md"}), std::nullopt, "D"};
    // B stays directly behind A whichever placement is listed first: in the second case A moves to
    // the front and B goes with it.
    const struct {
        std::vector<Placement> placements;
        QStringList front;
    } cases[] = {
        {{aFront, bBehindA}, {"A #focus", "B #focus", "#focus"}},
        {{bBehindA, aFront}, {"A #focus", "B #focus", "#focus"}},
        {{ghost}, {"#focus", "today #focus", "urgent #focus #p0"}},
    };
    // Three rows are enough to show what was moved. For the ghost they must equal the start of the
    // ranking without placements.
    for (const auto& c : cases)
        EXPECT_EQ(
            texts(TaskList::queueOf(candidates, setToday, c.placements, {}, snapshot)).mid(0, 3),
            c.front);

    // A placed candidate that was skipped still ends at the back; skips keep their order.
    const QStringList skipped =
        texts(TaskList::queueOf(candidates, setToday, {aFront}, {keyOf(a), keyOf(p0)}, snapshot));
    // Six candidates with two skipped leave positions 4 and 5 for the skipped ones, with A first
    // because it was skipped first.
    EXPECT_EQ(skipped.mid(4), (QStringList{"A #focus", "urgent #focus #p0"}));
    // Choices, placements and skips only reorder candidates; they never add one.
    EXPECT_TRUE(TaskList::queueOf({}, setToday, {aFront}, {keyOf(a)}, snapshot).empty());
    // A candidate given twice stays twice unless placed.
    EXPECT_EQ(TaskList::queueOf({a, a}, {}, {}, {}, snapshot).size(), 2u);
    // A stands twice in the input, and placing it leaves a single A.
    EXPECT_EQ(texts(TaskList::queueOf({b, a, a}, {}, {aFront}, {}, snapshot)),
              (QStringList{"A #focus", "B #focus"}));
    const Placement bFront{keyOf(b), std::nullopt, "D"};
    // The steps give A, then B and A, then A and B. If the repeated placement were ignored, B
    // would lead.
    EXPECT_EQ(texts(TaskList::queueOf({a, b}, {}, {aFront, bFront, aFront}, {}, snapshot)),
              (QStringList{"A #focus", "B #focus"}));
}

// Candidates shared with the list that holds them queue as their copies do, placed and skipped
// alike, and the queue holds the very same items: none is copied.
TEST(TaskListQueue, SharedCandidatesQueueAsCopiesDoAndStayShared)
{
    IndexSnapshot snapshot;
    // The handles share ownership of this one vector, and its address range is what the checks
    // below compare against.
    auto held = std::make_shared<const std::vector<IndexedItem>>(std::vector<IndexedItem>{
        task("r1", "z.md", 1, "A #focus"), task("r1", "z.md", 2, "B #focus #p1"),
        task("r1", "a.md", 1, "C #focus"), task("r1", "b.md", 1, "D #focus")});
    const std::vector<IndexedItem>& items = *held;
    std::vector<TaskList::SharedItem> shared;
    // Taken by reference, because a copy made by the loop would lie outside the held vector.
    for (const IndexedItem& item : items) shared.emplace_back(held, item);
    using Placement = FocusPrompts::Placement;
    const Placement dFront{keyOf(items[3]), std::nullopt, "D"};
    // In the last case D is placed in front and also skipped. B and D go to the back in skip
    // order, which leaves C from a.md, A from z.md, B, D.
    const struct {
        QSet<TaskList::Key> today;
        std::vector<Placement> placements;
        std::vector<TaskList::Key> skipped;
    } cases[] = {
        {{}, {}, {}},
        {{keyOf(items[2])}, {dFront}, {}},
        {{}, {dFront}, {keyOf(items[1]), keyOf(items[3])}},
    };
    for (const auto& c : cases) {
        const std::vector<IndexedItem> copies =
            TaskList::queueOf(items, c.today, c.placements, c.skipped, snapshot);
        const std::vector<TaskList::SharedItem> rows =
            TaskList::queueOfRows(shared, c.today, c.placements, c.skipped, snapshot);
        ASSERT_EQ(rows.size(), copies.size());
        for (size_t at = 0; at < rows.size(); ++at) {
            EXPECT_EQ(rows[at].get(), copies[at]) << at;
            // An address within the held array proves that the row is the original element, which
            // equal contents alone would not show.
            EXPECT_GE(&rows[at].get(), items.data());
            EXPECT_LT(&rows[at].get(), items.data() + items.size()) << "shared, not copied";
        }
    }
}

TEST(TaskListQueue, PlacementsOrderKeysAsTheyOrderAQueue)
{
    const IndexedItem a = task("r1", "a.md", 1, "A #focus");
    const IndexedItem b = task("r1", "b.md", 1, "B #focus");
    const IndexedItem c = task("r1", "c.md", 1, "C #focus");
    const std::vector<TaskList::Key> keys{keyOf(a), keyOf(b), keyOf(c)};
    const TaskList::Key ghost = TaskList::fileKey({"r1", "ghost.md"});
    using Placement = FocusPrompts::Placement;
    // The expected numbers are positions in the keys: {2, 0, 1} reads C, A, B. In "behind
    // another", A leaves the front and follows C, giving B, C, A, or {1, 2, 0}.
    const struct {
        const char* name;
        std::vector<Placement> placements;
        std::vector<size_t> order;
    } cases[] = {
        {"none", {}, {0, 1, 2}},
        {"to the front", {{keyOf(c), std::nullopt, "D"}}, {2, 0, 1}},
        {"behind another", {{keyOf(a), keyOf(c), "D"}}, {1, 2, 0}},
        {"brought forward, the lead behind it",
         {{keyOf(c), std::nullopt, "D"}, {keyOf(a), keyOf(c), "D"}},
         {2, 0, 1}},
        {"behind a key not there: to the front", {{keyOf(b), ghost, "D"}}, {1, 0, 2}},
        {"a key not there moves nothing", {{ghost, std::nullopt, "D"}}, {0, 1, 2}},
    };
    // No snapshot or items are passed, so the given key order takes the place of a ranking and
    // stays unless a placement changes it.
    for (const auto& one : cases)
        EXPECT_EQ(TaskList::placedOrder(keys, one.placements), one.order) << one.name;
}
