// Parsing throughput: DocumentParser over a generated corpus of notes and task files, the mix a
// scanner meets in a real folder, and over a vault of many small notes (front matter, a few
// tasks each); and the first step of every parse alone, Markdown classification with the tags of
// each line. Reports bytes of UTF-8 text read per second on one core. A last row parses the
// generated workspace of bench_index file by file, as the index's reader does.
#include "Markdown/MarkdownDocument.h"
#include "Parsers/DocumentParser.h"
#include "Text/TextFile.h"
#include "WorkspaceCorpus.h"

#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <vector>

using namespace quorlen;

namespace {

// One document held in memory: the path handed to the parser beside the text, and the text already
// decoded, so the timed loops read no disk.
struct CorpusFile {
    QString path;
    QString text;
};

// Words are drawn by index from the list's size, so adding, removing or reordering entries changes
// the generated corpora, and timings from before and after no longer compare.
const QStringList kWords = {"release", "parser", "garden", "invoice", "meeting", "review", "draft",
                            "index",   "folder", "export", "window",  "search",  "budget", "travel",
                            "theme",   "backup", "the",    "a",       "report",  "notes",  "with",
                            "for",     "and",    "about",  "before",  "after"};
// Real notes are mostly ASCII; now and then a word is not.
const QStringList kOtherWords = {"caf\u00e9", "na\u00efve", "Z\u00fcrich", "\u65e5\u672c",
                                 "r\u00e9sum\u00e9"};

// Writes Markdown from a seeded random sequence, so a given build makes the same text on every
// run. Each method draws from the one engine: an extra draw anywhere shifts all the text generated
// after it. The standard leaves the distribution's algorithm to the library, so another toolchain
// may produce different text from the same seed.
class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}

    QString words(int count)
    {
        QStringList out;
        // About one word in 200 comes from the non-ASCII list, enough to put multi-byte characters
        // in the text while it stays mostly ASCII.
        for (int i = 0; i < count; ++i)
            out << (pick(200) == 0 ? kOtherWords[pick(kOtherWords.size())]
                                   : kWords[pick(kWords.size())]);
        return out.join(u' ');
    }

    // Four of the eight outcomes give a tag, so about half the calls return an empty string. Each
    // tag starts with its own space, so callers append the result directly and get no trailing
    // space when there is none.
    QString maybeTag()
    {
        switch (pick(8)) {
            case 0:
                return QStringLiteral(" #p%1").arg(pick(5));
            case 1:
                return QStringLiteral(" #home");
            case 2:
                return QStringLiteral(" @ana");
            case 3:
                // pick(9) gives 0 to 8, so the day runs from 01 to 09 and fits the single digit
                // left after the fixed zero.
                return QStringLiteral(" #snooze/2030-01-0%1").arg(1 + pick(9));
            default:
                return {};
        }
    }

    QString note(int sections)
    {
        // The front matter must come first, between its two --- lines; the title heading after it
        // has a fixed tag, so every note holds at least one.
        QStringList lines = {"---", "title: " + words(3),     "draft: false",
                             "---", "# " + words(2) + " #p2", ""};
        for (int s = 0; s < sections; ++s) {
            lines << ((pick(4) == 0) ? "## " + words(2) + " #todo" : "## " + words(3) + maybeTag());
            for (int i = 0; i < 8; ++i) {
                switch (pick(10)) {
                    case 0:
                        lines << "- [ ] " + words(5) + maybeTag();
                        break;
                    case 1:
                    case 2:
                        lines << "- " + words(8);
                        break;
                    case 3:
                        lines << words(6) + " #todo" + maybeTag();
                        break;
                    case 4:
                        lines << "  - [x] " + words(4);
                        break;
                    case 5:
                        lines << "";
                        break;
                    default:  // a paragraph, as one long line; now and then with code and a link
                        lines << words(12) +
                                     (pick(10) == 0
                                          ? ", with `code #x` and a [link](http://x.org/#a). "
                                          : ". ") +
                                     words(20) + ". " + words(15) + ".";
                        break;
                }
            }
            if (pick(5) == 0)
                lines << "```"
                      << "int x = 1; // #todo not a tag"
                      << "```";
        }
        return lines.join(u'\n') + u'\n';
    }

    QString todo(int sections)
    {
        QStringList lines = {"# " + words(2), ""};
        for (int s = 0; s < sections; ++s) {
            // Sections 2, 5, 8 and so on, counted from zero, become "Done": with six sections, the
            // third and the sixth. The others get random words and perhaps a tag.
            lines << (s % 3 == 2 ? QStringLiteral("## Done") : "## " + words(2) + maybeTag());
            // One line in three is a plain bullet; the remaining two thirds split evenly, so
            // bullets, done tasks and open tasks each make up about a third.
            for (int i = 0; i < 8; ++i)
                lines << (pick(3) == 0 ? "- " : (pick(2) ? "- [x] " : "- [ ] ")) + words(6) +
                             maybeTag();
            lines << "";
        }
        return lines.join(u'\n') + u'\n';
    }

    // Unlike the to-do file, every list line here is a checkbox, ticked about half the time, under
    // phases numbered from 1.
    QString plan(int phases)
    {
        QStringList lines = {"# Plan", ""};
        for (int p = 0; p < phases; ++p) {
            lines << QStringLiteral("## Phase %1: ").arg(p + 1) + words(2);
            for (int i = 0; i < 8; ++i)
                lines << (pick(2) ? "- [x] " : "- [ ] ") + words(7) + maybeTag();
            lines << "";
        }
        return lines.join(u'\n') + u'\n';
    }

    QString report(int bugs)
    {
        QStringList lines = {"# Bugs", "", "## Open"};
        for (int b = 0; b < bugs; ++b) {
            // Splits the bugs between the two headings by position: 10 bugs give five open and
            // five fixed, 11 give five open and six fixed.
            if (b == bugs / 2) lines << "## Fixed";
            lines << "### " + words(4) + maybeTag() << words(12) << "- " + words(5) << "";
        }
        return lines.join(u'\n') + u'\n';
    }

private:
    // Returns 0 to n - 1, both ends included. n must be at least 1, since the distribution needs a
    // lower bound no greater than its upper one. It takes qsizetype so that list sizes can be
    // passed directly.
    int pick(qsizetype n)
    {
        return static_cast<int>(std::uniform_int_distribution<qsizetype>(0, n - 1)(m_random));
    }

    std::mt19937 m_random;
};

const std::vector<CorpusFile>& corpus()
{
    // Built on the first call and kept for the process. The callers pass corpus() as an argument,
    // so the generation is over before their timed loops start.
    static const std::vector<CorpusFile> files = [] {
        Generator g(42);
        std::vector<CorpusFile> out;
        // Sizes vary with the index instead of a random draw: i % 12 gives notes of 8 to 19
        // sections. The three loops below give 6 to 15 to-do sections, 5 to 14 phases and 10 to 19
        // bugs, for 90 files in all.
        for (int i = 0; i < 60; ++i)
            out.push_back({QStringLiteral("notes/note-%1.md").arg(i), g.note(8 + i % 12)});
        for (int i = 0; i < 10; ++i)
            out.push_back({QStringLiteral("p%1/TODO.md").arg(i), g.todo(6 + i)});
        for (int i = 0; i < 10; ++i)
            out.push_back({QStringLiteral("p%1/PLAN.md").arg(i), g.plan(5 + i)});
        for (int i = 0; i < 10; ++i)
            out.push_back({QStringLiteral("p%1/BUGS.md").arg(i), g.report(10 + i)});
        return out;
    }();
    return files;
}

// A note vault: many small notes, each with front matter, a heading, prose and a few tasks.
const std::vector<CorpusFile>& vault()
{
    static const std::vector<CorpusFile> files = [] {
        Generator g(7);
        std::vector<CorpusFile> out;
        // Alternates between one and two sections, so the cost of starting each document weighs
        // far more here than in the corpus of longer notes.
        for (int i = 0; i < 2000; ++i)
            out.push_back({QStringLiteral("vault/n-%1.md").arg(i), g.note(1 + i % 2)});
        return out;
    }();
    return files;
}

// Counts encoded bytes, not QString's UTF-16 units: "é" is one unit but two bytes. It converts
// every text in full, so it is called outside the timed loops.
qint64 utf8Bytes(const std::vector<CorpusFile>& files)
{
    qint64 bytes = 0;
    for (const CorpusFile& file : files) bytes += file.text.toUtf8().size();
    return bytes;
}

void classify(benchmark::State& state, const std::vector<CorpusFile>& files)
{
    size_t tags = 0;
    for (auto _ : state) {
        for (const CorpusFile& file : files) {
            // Constructed anew for each file on every pass, so both the classification and the
            // release of the document are timed.
            const MarkdownDocument document(file.text);
            for (const MarkdownLine& line : document.lines()) tags += line.tags.size();
            benchmark::DoNotOptimize(document);
        }
    }
    state.SetBytesProcessed(state.iterations() * utf8Bytes(files));
    // The sum runs over all passes, so it is divided back to one: 300 tags in three passes report
    // 100. The figure should stay the same for an unchanged corpus and parser, however many passes
    // run.
    state.counters["tags/iteration"] =
        static_cast<double>(tags) / static_cast<double>(state.iterations());
}

void classifyCorpus(benchmark::State& state)
{
    classify(state, corpus());
}
BENCHMARK(classifyCorpus)->Unit(benchmark::kMillisecond);

void classifyVault(benchmark::State& state)
{
    classify(state, vault());
}
BENCHMARK(classifyVault)->Unit(benchmark::kMillisecond);

void parseFiles(benchmark::State& state, const std::vector<CorpusFile>& files)
{
    const qint64 bytes = utf8Bytes(files);
    // Both stay empty, so the parse is given no custom formats and an empty set of well-known
    // files, leaving the path and the text as its varying input.
    const std::vector<TaskFormat> custom;
    const QSet<WellKnownFile> off;
    size_t items = 0;
    for (auto _ : state) {
        for (const CorpusFile& file : files) {
            // This overload starts from plain text, so its time includes the Markdown
            // classification that classify measures alone.
            const ParsedDocument parsed = DocumentParser::parse(file.text, file.path, custom, off);
            items += parsed.items.size();
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["items/iteration"] =
        static_cast<double>(items) / static_cast<double>(state.iterations());
    state.counters["corpus_bytes"] = static_cast<double>(bytes);
}

void parseCorpus(benchmark::State& state)
{
    parseFiles(state, corpus());
}
BENCHMARK(parseCorpus)->Unit(benchmark::kMillisecond);

void parseVault(benchmark::State& state)
{
    parseFiles(state, vault());
}
BENCHMARK(parseVault)->Unit(benchmark::kMillisecond);

// The workspace bench_index adds, written once and read back as the index reads it: every file
// it would index, its path relative to the folder, its text decoded.
const std::vector<CorpusFile>& workspace()
{
    static const std::vector<CorpusFile> files = [] {
        std::vector<CorpusFile> out;
        // Local to the lambda, so the folder is deleted once the texts are in memory. If it can't
        // be created, the list is empty and the benchmark runs over no files.
        QTemporaryDir dir;
        if (!dir.isValid()) return out;
        const QString folder = dir.filePath(QStringLiteral("workspace"));
        bench::WorkspaceCorpus::write(folder);
        QDirIterator it(folder,
                        {QStringLiteral("*.md"), QStringLiteral("*.markdown"),
                         QStringLiteral("*.mdx"), QStringLiteral("*.txt")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) continue;
            auto text = TextFile::decode(file.readAll());
            if (!text) continue;
            text->text.squeeze();
            // Skips the folder and the slash after it: "/tmp/x/workspace/a/b.md" becomes "a/b.md".
            // The text is moved, so the decoded buffer is not copied.
            out.push_back({path.mid(folder.size() + 1), std::move(text->text)});
        }
        // The directory iterator promises no order, so sorting by path makes every run parse the
        // files in the same sequence.
        std::sort(out.begin(), out.end(),
                  [](const CorpusFile& a, const CorpusFile& b) { return a.path < b.path; });
        return out;
    }();
    return files;
}

// Each file as the index's reader parses one: the document takes over the decoded text (the
// copies are made outside the timing, as the reader has its own), then the parse hands each
// item over under the format a folder without settings gives.
void parseWorkspace(benchmark::State& state)
{
    const std::vector<CorpusFile>& files = workspace();
    const qint64 bytes = utf8Bytes(files);
    // Resolved before the loop and so left out of the timing. formats[i] belongs to files[i], so
    // the two must keep the same length and order.
    std::vector<TaskFormat> formats;
    formats.reserve(files.size());
    for (const CorpusFile& file : files) formats.push_back(TaskFormat::resolve(file.path, {}, {}));
    size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<QString> texts;
        texts.reserve(files.size());
        // Building from pointer and length makes a deep copy. Copying the QString itself would
        // only share its buffer, and the document would then take over text still shared with the
        // corpus.
        for (const CorpusFile& file : files)
            texts.emplace_back(file.text.constData(), file.text.size());
        state.ResumeTiming();
        for (size_t i = 0; i < files.size(); ++i) {
            // The move leaves texts[i] without usable contents, which is why the strings are made
            // again for every pass.
            const MarkdownDocument document(std::move(texts[i]));
            const ParsedDocument parsed =
                DocumentParser::parse(document, files[i].path, formats[i], [&](Item&& item) {
                    ++items;
                    benchmark::DoNotOptimize(item);
                });
            benchmark::DoNotOptimize(parsed);
        }
        state.PauseTiming();
        // Clears the strings while the clock is stopped; otherwise the vector's destructor would
        // do it at the end of the loop body, after timing has resumed.
        texts.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["items/iteration"] =
        static_cast<double>(items) / static_cast<double>(state.iterations());
}
// Asks for at least three seconds of measuring, longer than the library's default, so the average
// rests on more passes.
BENCHMARK(parseWorkspace)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
