// One snapshot build's project and site work over a generated watched folder: 10,000 file
// records, 500 projects (480 repositories and 20 Hugo sites) and 5 Markdown blogs. Each
// benchmark is one part of the build, run in one go on one core: projects (detection,
// records, ownership, suggestions), health (each project's files and checks) and sites (the
// Hugo sites with their configuration files, blog suggestions and the chosen blogs).
#include "Projects/HealthCheck.h"
#include "Projects/ProjectDetector.h"
#include "Projects/ProjectInfo.h"
#include "Sites/BlogIndex.h"
#include "Sites/PostIndex.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

using namespace quorlen;

namespace {

// Every record, project reference and detection call uses this one root id, so all paths below are
// relative to the same watched folder.
const QString kRoot = QStringLiteral("R");
constexpr int kRepositories = 480;
constexpr int kHugoSites = 20;
constexpr int kBlogs = 5;
// The repositories give 480 * 15 = 7,200 files, the Hugo sites 2,000 and the blogs 500. The
// remaining 300 are plain notes.
constexpr int kFiles = 10'000;
const QDateTime kNow = QDateTime(QDate(2025, 6, 15), QTime(12, 0), QTimeZone::utc());

// Pads with zeros, so 7 gives "007"; a number wider than the width is not cut.
QString number(int value, int width = 3)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The modification time is in seconds since the epoch. Without post facts the record is that of an
// ordinary file.
FileRecord file(const QString& path, double mtime, std::optional<PostFacts> post = {})
{
    FileRecord record;
    record.rootID = kRoot;
    record.path = path;
    record.mtime = mtime;
    record.post = std::move(post);
    return record;
}

FolderRecord folder(const QString& path, QStringList markers, qint64 chapters = 0)
{
    FolderRecord record;
    record.rootID = kRoot;
    record.path = path;
    record.markers = std::move(markers);
    record.chapterFiles = chapters;
    return record;
}

// The input of all three benchmarks, as the records a build would read. Only the Hugo
// configuration files exist on disk; the other files are records alone. The object is not changed
// once built.
struct Corpus {
    std::vector<FolderRecord> folders;
    std::vector<FileRecord> files;
    std::vector<ProjectRecord> rows;
    QTemporaryDir disk;  // the Hugo sites' configuration files

    Corpus()
    {
        const double now = double(kNow.toSecsSinceEpoch());
        folders.push_back(folder(QString(), {}));
        for (int p = 0; p < kRepositories; ++p) {
            const QString path = QStringLiteral("code/p") + number(p);
            folders.push_back(folder(path, {QStringLiteral(".git"), QStringLiteral("README.md"),
                                            QStringLiteral("PLAN.md")}));
            // Every seventh repository, 69 in all, has three chapter files in its docs folder.
            folders.push_back(folder(path + QStringLiteral("/docs"), {}, p % 7 == 0 ? 3 : 0));
            folders.push_back(folder(path + QStringLiteral("/src"), {}));
            ProjectRecord row;
            row.rootID = kRoot;
            row.path = path;
            row.name = QStringLiteral("p") + number(p);
            row.signalNames = {QStringLiteral("git")};
            // The remotes are spread over nine owners, which ownerOf() reads back out of this
            // address.
            row.remote = QStringLiteral("https://example.org/owner%1/p%2").arg(p % 9).arg(p);
            // Twenty commits three days apart, newest first. Repository 10 has them 10, 13 and so
            // on up to 67 days ago.
            for (int c = 0; c < 20; ++c) row.commits.push_back(now - (p + c * 3) * 86'400.0);
            row.started = now - 400 * 86'400.0;
            rows.push_back(row);
            for (int f = 0; f < 15; ++f) {
                // The first 5 of the 15 files are documents, the other 10 are sources.
                const QString name = f < 5 ? path + QStringLiteral("/docs/d%1.md").arg(f)
                                           : path + QStringLiteral("/src/f%1.cpp").arg(f);
                // The remainder is taken before the multiplication, so ages are whole days from 0
                // to 199. For p = 20 and f = 3 it is 311 % 200 = 111 days.
                FileRecord record = file(name, now - (p * 13 + f * 17) % 200 * 86'400.0);
                if (f == 0) record.reviewedDay = QStringLiteral("2025-01-01");
                files.push_back(record);
            }
        }
        for (int s = 0; s < kHugoSites; ++s) {
            const QString path = QStringLiteral("sites/s") + number(s, 2);
            folders.push_back(
                folder(path, {QStringLiteral("hugo.toml"), QStringLiteral("content")}));
            ProjectRecord row;
            row.rootID = kRoot;
            row.path = path;
            row.name = QStringLiteral("s") + number(s, 2);
            row.signalNames = {QStringLiteral("hugo")};
            rows.push_back(row);
            for (int f = 0; f < 100; ++f) {
                // The day stays within 1 to 28, so it exists in every month. Every tenth post is a
                // draft.
                PostFacts facts(QStringLiteral("Post %1").arg(f),
                                QStringLiteral("2024-%1-%2").arg(f % 12 + 1).arg(f % 28 + 1),
                                f % 10 == 0, std::nullopt, std::nullopt);
                files.push_back(file(path + QStringLiteral("/content/posts/post-%1.md").arg(f),
                                     now - f * 3600.0, facts));
            }
            // PostIndex::config() is given a real folder, so each site needs one on disk, at the
            // same relative path as its records.
            const QString site = disk.filePath(path);
            QDir().mkpath(site);
            QFile config(site + QStringLiteral("/hugo.toml"));
            if (config.open(QIODevice::WriteOnly))
                config.write("baseURL = \"https://example.org/\"\nignoreFiles = [\"\\\\.bak$\"]\n");
        }
        // The blogs have neither markers nor a project row, and their files carry no post facts.
        // Only the paths show what they are: entry 13 of blog 0 is
        // writing/blog0/2023/2024-02-14-entry-13.md.
        for (int b = 0; b < kBlogs; ++b) {
            const QString path = QStringLiteral("writing/blog%1").arg(b);
            folders.push_back(folder(path, {}));
            for (int f = 0; f < 100; ++f)
                files.push_back(file(path + QStringLiteral("/%1/2024-%2-%3-entry-%4.md")
                                                .arg(2020 + f % 5)
                                                .arg(number(f % 12 + 1, 2), number(f % 28 + 1, 2))
                                                .arg(f),
                                     now - f * 7200.0));
        }
        // Fills up with notes to exactly kFiles, so a change to the counts above leaves the total
        // alone as long as they stay below it.
        for (int n = 0; files.size() < size_t(kFiles); ++n)
            files.push_back(
                file(QStringLiteral("notes/n%1/note-%2.md").arg(n % 40).arg(n), now - n * 60.0));
        // The store hands a watched folder's files in path order.
        std::sort(files.begin(), files.end(),
                  [](const FileRecord& a, const FileRecord& b) { return a.path < b.path; });
    }

    QString absolute(const QString& path) const { return disk.filePath(path); }
};

const Corpus& corpus()
{
    // Built on the first call and shared from then on. The benchmarks call it before their loop,
    // so neither the records nor the disk writes are timed.
    static const Corpus made;
    return made;
}

// Empty parts are skipped, so an address splits into scheme, host, owner and name, and the owner
// is the third piece. Fewer than three pieces give no owner. The result is in lower case, so
// owners that differ only in case compare equal.
std::optional<QString> ownerOf(const QString& remote)
{
    const auto pieces = QStringView(remote).split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() < 3) return std::nullopt;
    return pieces[2].toString().toLower();
}

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, IndexSettings::defaultReferenceFile, false,
                         IndexSettings::defaultNotSites, {}, {}, {});
}

// Each entry is first made from its own row; settle() then needs the whole list, so it runs after
// the loop. Entries keep the order of the rows.
std::vector<ProjectInfo> projectInfos(const Corpus& data)
{
    std::vector<ProjectInfo> infos;
    infos.reserve(data.rows.size());
    for (const ProjectRecord& row : data.rows)
        infos.push_back(ProjectInfo::make(row, std::nullopt, {}));
    ProjectInfo::settle(infos, settings(), {}, ownerOf);
    return infos;
}

void BM_Projects(benchmark::State& state)
{
    const Corpus& data = corpus();
    for (auto _ : state) {
        const auto detection = ProjectDetector::detect(data.folders, {}, kRoot, false,
                                                       IndexSettings::defaultNotSites, {});
        // The suggestions are given the projects already detected and the nested folders, so
        // detection has to come first.
        std::vector<RootPath> refs;
        for (const Project& project : detection.projects)
            refs.push_back(RootPath{kRoot, project.path});
        const auto suggestions =
            ProjectDetector::suggestions(kRoot, data.folders, data.files, refs, detection.nested);
        // These come from the prepared rows, not from the detection above.
        const auto infos = projectInfos(data);
        benchmark::DoNotOptimize(suggestions.size() + infos.size());
        // A wrong count means that the round timed other work than intended, so the run is
        // reported as an error and not as a time.
        if (detection.projects.size() != size_t(kRepositories + kHugoSites))
            state.SkipWithError("unexpected project count");
    }
}

void BM_Health(benchmark::State& state)
{
    const Corpus& data = corpus();
    // Prepared outside the loop, as this work belongs to the projects benchmark.
    const std::vector<ProjectInfo> infos = projectInfos(data);
    const IndexSettings indexSettings = settings();
    const Calendar calendar{QTimeZone::utc()};
    // The pointers lead into the corpus, which lives until the program ends and whose folder list
    // no longer changes.
    QHash<QString, const FolderRecord*> folders;
    for (const FolderRecord& record : data.folders) folders.insert(record.path, &record);
    for (auto _ : state) {
        // The result runs parallel to infos: owned[i] holds the files of infos[i].
        const auto owned = HealthCheck::filesByProject(infos, data.files);
        size_t signalCount = 0;
        for (size_t i = 0; i < infos.size(); ++i) {
            // A path without a folder record gives a null pointer, which is passed on as an empty
            // optional.
            const FolderRecord* record = folders.value(infos[i].ref.path);
            const auto health =
                HealthCheck::evaluate(infos[i], record ? std::optional(*record) : std::nullopt,
                                      owned[i], std::nullopt, {}, indexSettings, kNow, calendar);
            signalCount += health.signalList.size();
        }
        benchmark::DoNotOptimize(signalCount);
    }
}

void BM_Sites(benchmark::State& state)
{
    const Corpus& data = corpus();
    const Calendar calendar{QTimeZone::utc()};
    SiteConfigCache cache;  // lives as long as the engine
    const auto absolute = [&](const QString& path) { return data.absolute(path); };
    for (auto _ : state) {
        // Built anew in each round, so its cost is part of the time. All sites and blogs of the
        // round then read from it.
        const FileIndex index(data.files);
        std::vector<RootPath> siteRefs;
        size_t posts = 0;
        for (int s = 0; s < kHugoSites; ++s) {
            const RootPath ref{kRoot, QStringLiteral("sites/s") + number(s, 2)};
            const auto [config, file] = PostIndex::config(data.absolute(ref.path), cache);
            const HugoSite site =
                PostIndex::site(ref, ref.path, std::nullopt, config, file,
                                PostFacts::defaultNoteField, index, absolute, calendar);
            posts += site.posts.size();
            siteRefs.push_back(ref);
        }
        // Runs after the Hugo sites, because it is given their references along with the index.
        const auto suggestions = BlogIndex::candidates(index, kRoot, siteRefs);
        for (int b = 0; b < kBlogs; ++b) {
            const RootPath blog{kRoot, QStringLiteral("writing/blog%1").arg(b)};
            posts += BlogIndex::site(blog, blog.path, std::nullopt, index, calendar).posts.size();
        }
        benchmark::DoNotOptimize(posts + suggestions.size());
        // 2,000 Hugo posts and 500 blog entries, drafts included. Any other sum means that files
        // were missed or taken twice.
        if (posts != size_t(kHugoSites * 100 + kBlogs * 100))
            state.SkipWithError("unexpected post count");
    }
}

}  // namespace

BENCHMARK(BM_Projects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Health)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sites)->Unit(benchmark::kMillisecond);
