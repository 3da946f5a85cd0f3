// The projects board's rows for 2,000 projects over 100,000 items, as the board works them out
// on the interface thread at every redraw: the rows in scope order with their news (from the
// last-look memory), filtered, sorted by activity, then split by the quiet set of the moment.
// Warm: the snapshot's scopes and the day's calm projects are made once, as the Tasks
// controller keeps them per snapshot and day, and the look memory is read in.
#include "Model/Clock.h"
#include "Model/JsonSettingsFormat.h"
#include "Projects/ProjectBoardModel.h"
#include "Projects/ProjectLooks.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/QuietProjects.h"
#include "Tags/TagExtractor.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <memory>

using namespace quorlen;

namespace {

const QString kRoot = QStringLiteral("R");
constexpr int kProjects = 2'000;
constexpr int kItemsEach = 50;
const QDateTime kNow(QDate(2025, 6, 15), QTime(12, 0), QTimeZone::utc());

class Fixed final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};

std::shared_ptr<IndexSnapshot> snapshot()
{
    auto made = std::make_shared<IndexSnapshot>();
    RootInfo root;
    root.id = kRoot;
    root.url = QUrl::fromLocalFile(QStringLiteral("/home/u/work"));
    made->setRoots({root});
    std::vector<ProjectInfo> projects;
    std::vector<IndexedItem> items;
    QHash<RootPath, ProjectHealth> health;
    const std::vector<Tag> urgent = TagExtractor::tags(QStringLiteral("#p0"));
    const std::vector<Tag> later = TagExtractor::tags(QStringLiteral("#p2"));
    items.reserve(size_t(kProjects) * kItemsEach);
    for (int p = 0; p < kProjects; ++p) {
        const QString path = QStringLiteral("p%1").arg(p, 4, 10, QLatin1Char('0'));
        ProjectInfo info;
        info.ref = RootPath{kRoot, path};
        info.project = Project(path, path, {Project::Signal::git});
        projects.push_back(info);
        ProjectHealth made;
        made.project = info.ref;
        // A third went quiet long ago; the rest were active within the last weeks.
        made.lastActivity = kNow.addDays(-(p % 3 == 0 ? 40 + p % 50 : p % 20));
        made.weeks = {p % 3, 0, p % 5, 1, p % 7, 0, p % 4, p % 2};
        made.span = ActivitySpan(ActivitySpan::Unit::week,
                                 {0, 1, std::optional<int>(p % 5), 2, 0, 1, 3, p % 4});
        health.insert(info.ref, made);
        const QString file = path + QStringLiteral("/TODO.md");
        for (int i = 0; i < kItemsEach; ++i) {
            IndexedItem item;
            item.root = kRoot;
            item.project = info.ref;
            item.item.path = file;
            item.item.line = i;
            item.item.text = QStringLiteral("- [ ] task %1").arg(i);
            // Some quiet projects still hold an urgent task at the end of their list.
            if (i == kItemsEach - 1 && p % 6 == 0)
                item.item.tags = urgent;
            else if (i % 10 == 0)
                item.item.tags = later;
            items.push_back(std::move(item));
        }
    }
    made->setProjects(std::move(projects));
    made->setItems(std::move(items));
    made->setHealth(std::move(health));
    return made;
}

void rowsWithQuietAndNews(benchmark::State& state)
{
    const auto full = snapshot();
    const std::vector<TaskList::NamedScope> scopes = TaskList::scopes(*full);
    const QuietProjects calm = QuietProjects::of(*full, kNow, Calendar());
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings(
        JsonSettingsFormat::open(dir.filePath(QStringLiteral("settings.json"))));
    Fixed clock;
    ProjectLooks looks(*settings, clock);
    // Half the projects were looked at a week ago.
    for (int p = 0; p < kProjects; p += 2)
        looks.look(QStringLiteral("/home/u/work/p%1").arg(p, 4, 10, QLatin1Char('0')), {},
                   kNow.addDays(-7));
    const ProjectBoardModel::Input input{true, false, QString(), true, true};
    qsizetype quietRows = 0;
    for (auto _ : state) {
        ProjectLooks::Keys keys([](const QString&) {
            return std::optional(QUrl::fromLocalFile(QStringLiteral("/home/u/work")));
        });
        auto rows =
            ProjectBoardModel::rows(*full, scopes, SearchQuery(),
                                    [&](const RootPath& project, const ProjectHealth* health) {
                                        if (!health || !health->lastActivity) return false;
                                        const auto key = keys.of(project);
                                        return key && looks.hasNews(*key, health);
                                    });
        const auto content =
            ProjectBoardModel::content(input, std::move(rows), calm.quiet(30, kNow));
        quietRows = qsizetype(content.quiet.size());
        benchmark::DoNotOptimize(content.active.data());
    }
    state.counters["quiet"] = double(quietRows);
}
BENCHMARK(rowsWithQuietAndNews)->Unit(benchmark::kMillisecond);

// The same with the day's calm projects worked out in each round: the first redraw of a day.
void rowsCold(benchmark::State& state)
{
    const auto full = snapshot();
    const std::vector<TaskList::NamedScope> scopes = TaskList::scopes(*full);
    const ProjectBoardModel::Input input{true, false, QString(), true, true};
    for (auto _ : state) {
        auto rows = ProjectBoardModel::rows(*full, scopes, SearchQuery(), {});
        const auto content = ProjectBoardModel::content(
            input, std::move(rows), QuietProjects::of(*full, kNow, Calendar()).quiet(30, kNow));
        benchmark::DoNotOptimize(content.active.data());
    }
}
BENCHMARK(rowsCold)->Unit(benchmark::kMillisecond);

}  // namespace
