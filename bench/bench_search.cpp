// Searching a large task list: every item's haystack is prepared once, then one query of two
// terms is matched against all of them, as the task lists do on each keystroke.
#include "Model/SearchQuery.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

using namespace quorlen;

namespace {

constexpr int itemCount = 50'000;

// A small fixed generator, so every run searches the same items.
struct Generator {
    // Must not be 0: shifting and xoring 0 gives 0 again, and every pick would then be the first
    // entry.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state);
    }
    // The list must not be empty, since its size is the divisor. The result refers into the list,
    // so the list has to outlive it.
    template <typename T>
    const T& pick(const std::vector<T>& from)
    {
        return from[next() % from.size()];
    }
};

// Each text is a verb, some words, the item's number, then perhaps a tag and a person. All choices
// come from one generator in a fixed order, so adding or removing a single draw changes every text
// after it.
std::vector<QString> itemTexts()
{
    const std::vector<QString> verbs = {"Fix",      "Write",       "Review", "Update",
                                        "Plan",     "Test",        "Ship",   "Refactor",
                                        "Document", "Investigate", "Call",   "Draft"};
    // The query in BM_SearchTwoTerms is aimed at this list: "pars" begins "parser", and "Cafe" is
    // "café" without its accent. Changing these entries can change the hits counter.
    const std::vector<QString> words = {"parser",
                                        "login",
                                        "release",
                                        "notes",
                                        "the",
                                        "invoice",
                                        "dashboard",
                                        "export",
                                        "import",
                                        "search",
                                        "memory",
                                        "leak",
                                        "crash",
                                        "window",
                                        "settings",
                                        "backup",
                                        "schedule",
                                        "meeting",
                                        "budget",
                                        "report",
                                        QStringLiteral("caf\u00E9"),
                                        QStringLiteral("Stra\u00DFe"),
                                        QStringLiteral("r\u00E9sum\u00E9"),
                                        "**urgent**",
                                        "`config.yaml`",
                                        "[docs](https://example.com/docs)",
                                        "[[Project Plan]]"};
    const std::vector<QString> tags = {"#todo", "#p1",   "#p2",   "#bug",
                                       "#idea", "#work", "#home", "#later"};
    const std::vector<QString> people = {"@sam", "@alex", "@kim", "@jo"};

    Generator random;
    std::vector<QString> texts;
    texts.reserve(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        QString text = random.pick(verbs);
        // The remainder is 0 to 7, so a text gets 3 to 10 words after its verb.
        const int length = 3 + static_cast<int>(random.next() % 8);
        for (int w = 0; w < length; ++w) text += u' ' + random.pick(words);
        // The number makes every text different, even when two items draw the same words.
        text += QStringLiteral(" %1").arg(i);
        // The test uses one draw and the pick a second one, only when the test passes. About half
        // the items get a tag and, by the next line, a third get a person.
        if (random.next() % 2 == 0) text += u' ' + random.pick(tags);
        if (random.next() % 3 == 0) text += u' ' + random.pick(people);
        texts.push_back(text);
    }
    return texts;
}

// Prepared on the first call and kept until the program ends, so the 15 repetitions search the
// same haystacks and pay for them once.
const std::vector<SearchQuery::Haystack>& haystacks()
{
    static const std::vector<SearchQuery::Haystack> prepared = [] {
        // Search fields first, then the haystacks in one pass, as a task list builds them when it
        // publishes its items.
        std::vector<QStringList> fields;
        fields.reserve(itemCount);
        for (const QString& text : itemTexts()) fields.push_back(SearchQuery::fields(text));
        std::vector<SearchQuery::Haystack> out;
        out.reserve(itemCount);
        for (const QStringList& item : fields) out.push_back(SearchQuery::haystack(item));
        return out;
    }();
    return prepared;
}

void BM_SearchTwoTerms(benchmark::State& state)
{
    // Fetched before the loop, which keeps the preparation of 50,000 haystacks out of the measured
    // time.
    const auto& items = haystacks();
    int64_t hits = 0;
    for (auto _ : state) {
        // Made inside the loop on purpose: a keystroke brings a new query, so preparing its terms
        // belongs to the measured time.
        const SearchQuery query(u"Cafe pars");
        int64_t found = 0;
        for (const auto& haystack : items) found += query.matches(haystack) ? 1 : 0;
        benchmark::DoNotOptimize(found);
        // Items and query never change, so each iteration finds the same number and the last one
        // can stand for all.
        hits = found;
    }
    state.counters["items"] = itemCount;
    state.counters["hits"] = static_cast<double>(hits);
}

}  // namespace

// Only the statistics over the 15 repetitions are reported, not the single runs.
BENCHMARK(BM_SearchTwoTerms)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
