// The rows of a folder page's projects section for one watched folder holding 5,000 projects:
// 250 folders of 16 projects each (groups), 500 projects directly in the folder and 500 alone
// in a folder of their own; listing them from the snapshot (path order) and forming the rows.
// The section does both on the interface thread on every drawing, so both must fit a frame.
#include "Settings/ProjectsSection.h"
#include "Snapshot/IndexSnapshot.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

const QString kRoot = QStringLiteral("R");

ProjectInfo project(const QString& path)
{
    ProjectInfo info;
    info.ref = RootPath{kRoot, path};
    info.project = Project(path.section(u'/', -1), path, {Project::Signal::git});
    return info;
}

std::shared_ptr<IndexSnapshot> snapshot()
{
    std::vector<ProjectInfo> projects;
    for (int group = 0; group < 250; ++group)
        for (int member = 0; member < 16; ++member)
            projects.push_back(project(QStringLiteral("Clients %1/p%2").arg(group).arg(member)));
    for (int top = 0; top < 500; ++top)
        projects.push_back(project(QStringLiteral("tool%1").arg(top)));
    for (int alone = 0; alone < 500; ++alone)
        projects.push_back(project(QStringLiteral("solo%1/app").arg(alone)));
    auto made = std::make_shared<IndexSnapshot>();
    made->setProjects(std::move(projects));
    return made;
}

void listedAndRows(benchmark::State& state)
{
    const auto full = snapshot();
    const Library::IgnoreEdit pending{{QStringLiteral("Clients 7/")}, {}};
    for (auto _ : state) {
        const auto rows = ProjectsSection::rows(ProjectsSection::listed(full, kRoot, pending));
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(listedAndRows)->Unit(benchmark::kMillisecond);

void rowsOnly(benchmark::State& state)
{
    const auto listed = ProjectsSection::listed(snapshot(), kRoot, std::nullopt);
    for (auto _ : state) {
        const auto rows = ProjectsSection::rows(listed);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(rowsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
