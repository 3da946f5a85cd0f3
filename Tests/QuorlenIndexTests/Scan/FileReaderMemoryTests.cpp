#include "Scan/FileReader.h"
#include "Scan/ScanTestSupport.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's allocation interface (its header is not always installed).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc)(const volatile void*, size_t),
                                              void (*free)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#define QUORLEN_HEAP_HOOKS 1
#endif

using namespace quorlen;
using namespace quorlen::test;

namespace {

#if defined(QUORLEN_HEAP_HOOKS)
// The bytes the heap holds, and the most it held since the last reset, counted by the
// sanitizer's allocation hooks (every thread's allocations count).
std::atomic<qint64> g_current{0};
std::atomic<qint64> g_peak{0};
std::atomic<bool> g_counting{false};

void allocated(const volatile void*, size_t size)
{
    if (!g_counting.load(std::memory_order_relaxed)) return;
    const qint64 now = g_current.fetch_add(qint64(size)) + qint64(size);
    qint64 peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void freed(const volatile void* pointer)
{
    if (!g_counting.load(std::memory_order_relaxed)) return;
    g_current.fetch_sub(qint64(__sanitizer_get_allocated_size(pointer)));
}

// Hooks stay once installed, and a second installation would count every call twice: every test
// installs them through here.
int installedHooks()
{
    static const int installed = __sanitizer_install_malloc_and_free_hooks(&allocated, &freed);
    return installed;
}
#endif

// A note of short lines, the shape that costs most per byte: headings, paragraphs, lists,
// a few tasks.
[[maybe_unused]] QByteArray note(qsizetype size)
{
    static const char* const lines[] = {
        "## Notes from the week\n",
        "Some words about what happened and what comes next in the project.\n",
        "- a point made in passing, with a [[link]] to another page\n",
        "- [ ] follow up with the team about the release #todo\n",
        "\n",
        "A longer paragraph that goes on for a while, the way notes often do when one writes "
        "down everything that came to mind during a meeting.\n",
    };
    QByteArray text;
    text.reserve(size + 256);
    for (size_t at = 0; text.size() < size; ++at) text += lines[at % std::size(lines)];
    return text;
}

}  // namespace

// Reading and parsing a big note lets its bytes go once they are decoded and its text once its
// lines are read, so neither is held through the parse. What is left at the peak is the text
// while it is split, the lines with their facts (several times the bytes of a note of short
// lines) and the rows prepared.
TEST(FileReaderMemory, ABigNoteIsNotHeldAsBytesAndTextThroughTheParse)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ScanFixture f;
    const qsizetype size = 16 * 1024 * 1024;
    f.write(QStringLiteral("big.md"), note(size));
    const RootContext context = f.context();
    const IndexSettings settings = scanSettings();
    const FileReader reader(f.store(), settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(f.abs(QStringLiteral("big.md")));
    ASSERT_TRUE(stat.has_value());
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

    // Hooks stay once installed; they count only while asked to.
    ASSERT_GT(installedHooks(), 0);
    g_current = 0;
    g_peak = 0;
    g_counting = true;
    auto outcome = reader.read(QStringLiteral("big.md"), *stat, std::nullopt, false, moment);
    g_counting = false;
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->action, FileReader::Outcome::Action::save);

    const double copies = double(g_peak.load()) / double(size);
    RecordProperty("copies", QByteArray::number(copies, 'f', 2).toStdString());
    // 12.8 times the file while both were held through the parse; 9.8 without them.
    EXPECT_LT(copies, 10.5) << "the peak held " << copies << " times the file's size";
#endif
}

namespace {

// A note of writing: headings, paragraphs (one line each, as editors that wrap soft keep them)
// between blank lines, a short list and now and then a task.
QByteArray paragraphs(qsizetype size)
{
    static const char* const lines[] = {
        "## Thursday\n",
        "\n",
        "Spent the morning on the importer. The old format keeps dates as day, month and year in "
        "three columns, and some rows leave the year out when it is the same as the row above, "
        "so the reader has to carry it down. Wrote that part twice before it read well, and the "
        "second time it was half as long.\n",
        "\n",
        "Lunch with Ana, who wants the review moved to next week: the team is short of two people "
        "until Monday and she would rather everyone read the draft before we meet. Fine by me; "
        "it gives the importer a few more days to settle.\n",
        "\n",
        "- the importer reads all of last year's files now\n",
        "- two of them have a stray byte-order mark in the middle\n",
        "\n",
        "Afternoon: the budget call, then reading about how other tools lay out their settings. "
        "Nothing decided, but a few ideas worth keeping: one page, no tabs, every choice "
        "explained in a sentence under it, and nothing that needs a restart.\n",
        "\n",
        "- [ ] send Ana the new date for the review #todo\n",
        "\n",
    };
    QByteArray text;
    text.reserve(size + 1024);
    for (size_t at = 0; text.size() < size; ++at) text += lines[at % std::size(lines)];
    return text;
}

}  // namespace

// The bytes are let go once decoded and the lines share the decoded text instead of each
// holding a copy, so through the parse the text is held once (twice the bytes of an ASCII file)
// beside the lines' own facts and the items; before, every line also held a copy of its text,
// and the peak was over seven times the file. Nothing the outcome keeps holds on to the text:
// what it keeps is its rows, well under the text's size.
TEST(FileReaderMemory, ABigNoteOfParagraphsPeaksBelowFiveTimesTheFile)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ScanFixture f;
    const qsizetype size = 16 * 1024 * 1024;
    const QByteArray text = paragraphs(size);
    f.write(QStringLiteral("big.md"), text);
    const RootContext context = f.context();
    const IndexSettings settings = scanSettings();
    const FileReader reader(f.store(), settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(f.abs(QStringLiteral("big.md")));
    ASSERT_TRUE(stat.has_value());
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

    ASSERT_GT(installedHooks(), 0);
    g_current = 0;
    g_peak = 0;
    g_counting = true;
    auto outcome = reader.read(QStringLiteral("big.md"), *stat, std::nullopt, false, moment);
    const qint64 kept = g_current.load();
    g_counting = false;
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->action, FileReader::Outcome::Action::save);
    ASSERT_TRUE(outcome->save && outcome->save->items);
    EXPECT_EQ(outcome->save->items->size(), size_t(text.count("#todo")));

    const double copies = double(g_peak.load()) / double(size);
    RecordProperty("copies", QByteArray::number(copies, 'f', 2).toStdString());
    EXPECT_LT(copies, 5.0) << "the peak held " << copies << " times the file's size";
    EXPECT_LT(double(kept), 2.0 * double(size)) << "the outcome keeps " << kept << " bytes";
#endif
}
