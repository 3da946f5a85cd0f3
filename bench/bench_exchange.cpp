// Reading the marked copies agent sessions send: question lists, triage lists and agent maps of
// 10 KB, 100 KB and 1 MB, with many numbered lines and long continuations. Each reading grows
// linearly with its copy and should stay under 10 ms per 100 KB (median) in a Release build.
#include "Clipboard/AgentMap.h"
#include "Clipboard/QuestionList.h"
#include "Clipboard/TriageList.h"

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

// Numbered questions with choices and recommendations, hard-wrapped over indented
// continuation lines, under a marker line; every tenth question runs on for a hundred lines.
QString questionCorpus(qsizetype size)
{
    QString text = QStringLiteral(
        "\u2423\u2318 Questions \u00B7 review \u00B7 in ~/code/app\n\n"
        "Here are my questions about the\n  storage layer:\n\n");
    for (int n = 1; text.size() < size; ++n) {
        const QString i = QString::number(n % 10000);
        text += i + QStringLiteral(". Which store should we use for part ") + i +
                QStringLiteral("? (A) SQLite (B) JSON files (C) both, recommended (A)\n");
        const int continuations = n % 10 == 0 ? 100 : 2;
        for (int c = 0; c < continuations; ++c)
            text += QStringLiteral("   and a wrapped line that keeps the question going on\n");
        if (n % 7 == 0) text += QStringLiteral("\n## Section ") + i + QStringLiteral("\n\n");
    }
    return text;
}

QString triageCorpus(qsizetype size)
{
    QString text = QStringLiteral("\u2423\u2318 Triage \u00B7 review\n# Findings\n\n");
    for (int n = 1; text.size() < size; ++n) {
        const QString i = QString::number(n % 10000);
        text += i + QStringLiteral(". **Add caching** to the index for part ") + i +
                QStringLiteral(" (slow start; seen twice; recommended: plan)\n");
        const int continuations = n % 10 == 0 ? 100 : 2;
        for (int c = 0; c < continuations; ++c)
            text += QStringLiteral("   continued description of the finding, wrapped\n");
    }
    return text;
}

// One item whose every continuation line ends in a bracketed note, so the item's tail is read
// again at each line.
QString bracketedTriageCorpus(qsizetype size)
{
    QString text = QStringLiteral("\u2423\u2318 Triage \u00B7 review\n1. Start of the item\n");
    while (text.size() < size) text += QStringLiteral("   another note here (seen; again)\n");
    return text;
}

QString agentCorpus(qsizetype size)
{
    QString text = QStringLiteral("\u2423\u2318 Agents \u00B7 lead\n");
    for (int n = 1; text.size() < size; ++n) {
        const QString i = QString::number(n);
        text += QStringLiteral("shop ") + i + QStringLiteral(" (~/code/shop-") + i +
                QStringLiteral(")\n");
        for (int s = 0; s < 8; ++s) {
            text += QStringLiteral("  - Shop docs ") + QString::number(s) +
                    QStringLiteral(
                        ": Writes the help pages. Lane: docs/\n"
                        "    \u2192 api: the new endpoints and their tests\n");
        }
    }
    return text;
}

template <class Parse>
void run(benchmark::State& state, QString (*corpus)(qsizetype), Parse parse)
{
    const QString text = corpus(state.range(0) * 1024);
    for (auto _ : state) {
        auto parsed = parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_QuestionListParse(benchmark::State& state)
{
    run(state, questionCorpus, [](const QString& t) { return QuestionList::parse(t); });
}

void BM_TriageListParse(benchmark::State& state)
{
    run(state, triageCorpus, [](const QString& t) { return TriageList::parse(t); });
}

void BM_TriageListParseBracketed(benchmark::State& state)
{
    run(state, bracketedTriageCorpus, [](const QString& t) { return TriageList::parse(t); });
}

void BM_AgentMapParse(benchmark::State& state)
{
    run(state, agentCorpus, [](const QString& t) { return AgentMap::parse(t); });
}

}  // namespace

BENCHMARK(BM_QuestionListParse)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriageListParse)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TriageListParseBracketed)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AgentMapParse)->Arg(10)->Arg(100)->Arg(1024)->Unit(benchmark::kMillisecond);
