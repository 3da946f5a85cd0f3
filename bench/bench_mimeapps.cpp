// Reading a hostile "mimeapps.list" of 2 MB: one type with a line of some 128,000 ids (a third of
// them repeats), and the same size spread over many types of a few ids each. Any program may
// write the file, and the installed apps are read from it at every refresh.
#include "Open/MimeApps.h"

#include <QString>

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

constexpr qsizetype fileSize = 2 * 1024 * 1024;

// One line of ids for one type, the ids after the first two thirds repeating earlier ones.
QString oneLongLine()
{
    QString text = QStringLiteral("[Default Applications]\ntext/plain=");
    int n = 0;
    while (text.size() < fileSize) {
        const int id = n % 3 == 2 ? n / 3 : n;
        text += QStringLiteral("org.example.app%1.desktop;").arg(id);
        ++n;
    }
    return text + u'\n';
}

// Many types in the three groups, a few ids each.
QString manyTypes()
{
    static const QString groups[] = {QStringLiteral("[Default Applications]\n"),
                                     QStringLiteral("[Added Associations]\n"),
                                     QStringLiteral("[Removed Associations]\n")};
    QString text;
    int n = 0;
    while (text.size() < fileSize) {
        if (n % 20000 == 0) text += groups[(n / 20000) % 3];
        text += QStringLiteral("application/x-type%1=app%2.desktop;app%3.desktop;app%2.desktop;\n")
                    .arg(n)
                    .arg(n % 97)
                    .arg(n % 89);
        ++n;
    }
    return text;
}

void parse(benchmark::State& state, const QString& text)
{
    for (auto _ : state) {
        MimeApps apps = MimeApps::parse(text);
        benchmark::DoNotOptimize(apps);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["MB"] = double(text.size()) / (1024 * 1024);
}

void BM_ParseOneLongLine(benchmark::State& state)
{
    static const QString text = oneLongLine();
    parse(state, text);
}
BENCHMARK(BM_ParseOneLongLine)->Unit(benchmark::kMillisecond);

void BM_ParseManyTypes(benchmark::State& state)
{
    static const QString text = manyTypes();
    parse(state, text);
}
BENCHMARK(BM_ParseManyTypes)->Unit(benchmark::kMillisecond);

}  // namespace
