// The Integrations pane's detection: the Obsidian plugin in 50 vaults, the editor extension in
// three editors' folders and the coding agent's plugin list, as the pane works them out on a
// pool thread; and the pane's answer once worked out, which a redraw reads.
#include "Settings/IntegrationsSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

void put(const QString& path, const QByteArray& text)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(text);
}

struct Fixture {
    QTemporaryDir dir;
    QStringList vaults;

    Fixture()
    {
        for (int i = 0; i < 50; ++i) {
            const QString vault = dir.filePath(QString("vaults/vault-%1").arg(i));
            QDir().mkpath(vault + "/.obsidian");
            // Most vaults carry the plugin, some none.
            if (i % 5 != 0) {
                put(vault + "/.obsidian/community-plugins.json", R"(["dataview","quorlen"])");
                put(vault + "/.obsidian/plugins/quorlen/manifest.json",
                    R"({"id":"quorlen","version":"0.4.0"})");
            }
            put(vault + "/Notes.md", "# Notes\n");
            vaults << vault;
        }
        for (const char* folder : {".vscode/extensions", ".cursor/extensions"}) {
            for (int i = 0; i < 40; ++i)
                QDir().mkpath(
                    dir.filePath(QString("home/%1/other.extension-%2").arg(folder).arg(i)));
            QDir().mkpath(dir.filePath(QString("home/%1/quorlen.quorlen-0.11.1").arg(folder)));
        }
        put(dir.filePath("home/.claude/plugins/installed_plugins.json"),
            R"({"plugins":{"quorlen@quorlen":[{"version":"0.3.1"}]}})");
    }
};

void detectFifty(benchmark::State& state)
{
    Fixture fixture;
    const QString home = fixture.dir.filePath("home");
    for (auto _ : state)
        benchmark::DoNotOptimize(IntegrationsSettings::detect(fixture.vaults, home, false));
}
BENCHMARK(detectFifty)->Unit(benchmark::kMillisecond);

void cachedAnswer(benchmark::State& state)
{
    Fixture fixture;
    const std::optional<IntegrationsSettings::Facts> facts =
        IntegrationsSettings::detect(fixture.vaults, fixture.dir.filePath("home"), false);
    for (auto _ : state) {
        // What a redraw does with the facts: read the three statuses.
        const std::optional<IntegrationsSettings::Facts> shown = facts;
        benchmark::DoNotOptimize(shown->obsidian.word());
        benchmark::DoNotOptimize(shown->editor);
        benchmark::DoNotOptimize(shown->agent.status);
    }
}
BENCHMARK(cachedAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace
