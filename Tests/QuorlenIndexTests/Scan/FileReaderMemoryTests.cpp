#include "IndexSupport/BigNoteText.h"
#include "Scan/FileReader.h"
#include "Scan/ScanTestSupport.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>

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

// One note read through the file reader with the heap counted: the most it held while reading,
// and what it still held when the read returned.
struct MeasuredRead {
    std::expected<FileReader::Outcome, DatabaseError> outcome;
    qint64 peak = 0;
    qint64 kept = 0;
};

MeasuredRead readCounted(const QByteArray& text, const QString& name = QStringLiteral("big.md"))
{
    ScanFixture f;
    f.write(name, text);
    const RootContext context = f.context();
    const IndexSettings settings = scanSettings();
    const FileReader reader(f.store(), settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(f.abs(name));
    if (!stat) return {std::unexpected(DatabaseError{}), 0, 0};
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());

    installedHooks();
    g_current = 0;
    g_peak = 0;
    g_counting = true;
    auto outcome = reader.read(name, *stat, std::nullopt, false, moment);
    const qint64 kept = g_current.load();
    g_counting = false;
    return {std::move(outcome), g_peak.load(), kept};
}

// Reads a generated note of `bytes` bytes and checks what the read held at its most and what its
// outcome keeps, as multiples of the file, against the bounds given.
struct HeldBelow {
    std::optional<double> peak;
    std::optional<double> kept;
};

void expectHeldBelow(const char* name, QByteArray (*make)(qint64), qsizetype bytes,
                     HeldBelow bounds)
{
    SCOPED_TRACE(name);
    const MeasuredRead read = readCounted(make(bytes), QString::fromUtf8(name));
    ASSERT_TRUE(read.outcome.has_value());
    ASSERT_TRUE(read.outcome->save && read.outcome->save->items);
    const double peak = double(read.peak) / double(bytes);
    const double kept = double(read.kept) / double(bytes);
    ::testing::Test::RecordProperty(std::string(name) + " peak",
                                    QByteArray::number(peak, 'f', 2).toStdString());
    ::testing::Test::RecordProperty(std::string(name) + " kept",
                                    QByteArray::number(kept, 'f', 2).toStdString());
    if (bounds.peak) {
        EXPECT_LT(peak, *bounds.peak) << "the peak held " << peak << " times the file";
    }
    if (bounds.kept) {
        EXPECT_LT(kept, *bounds.kept) << "the outcome keeps " << kept << " times the file";
    }
}
#endif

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
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 16 * 1024 * 1024;
    const MeasuredRead read = readCounted(notesOfShortLines(size));
    const auto& outcome = read.outcome;
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->action, FileReader::Outcome::Action::save);

    const double copies = double(read.peak) / double(size);
    RecordProperty("copies", QByteArray::number(copies, 'f', 2).toStdString());
    // 12.8 times the file while both were held through the parse; 9.8 without them.
    EXPECT_LT(copies, 10.5) << "the peak held " << copies << " times the file's size";
#endif
}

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
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 16 * 1024 * 1024;
    const QByteArray text = notesOfParagraphs(size);
    const MeasuredRead read = readCounted(text);
    const auto& outcome = read.outcome;
    const qint64 kept = read.kept;
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->action, FileReader::Outcome::Action::save);
    ASSERT_TRUE(outcome->save && outcome->save->items);
    EXPECT_EQ(outcome->save->items->size(), size_t(text.count("#todo")));

    const double copies = double(read.peak) / double(size);
    RecordProperty("copies", QByteArray::number(copies, 'f', 2).toStdString());
    EXPECT_LT(copies, 5.0) << "the peak held " << copies << " times the file's size";
    EXPECT_LT(double(kept), 2.0 * double(size)) << "the outcome keeps " << kept << " bytes";
#endif
}

// The items are made once the walk of the lines is over, straight into a vector of their number,
// instead of moving from a growing list into a vector that briefly holds them twice; each item
// is let go once its row is made, and the record with its headings is handed over, not copied.
// Before, a note of short lines peaked at 7.4 times the file, one of paragraphs at 4.4 and a task
// list at 41.6. A task list stays far above the rest: every line is an item, whose row costs many
// times its line.
TEST(FileReaderMemory, ItemsAreNeitherHeldTwiceWhileGatheredNorBesideAllTheirRows)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 16 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        const char* marker;  // on every item's line
        double most;
        qsizetype bytes = 16 * 1024 * 1024;
    } cases[] = {
        {"big.md", notesOfShortLines, "#todo", 6.75},
        {"big.md", notesOfParagraphs, "#todo", 4.2},
        // Every line of a task list is an item: a quarter of the size shows the same ratio at a
        // quarter of the time.
        {"TODO.md", tasksOfAList, "- [", 39.0, size / 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = c.make(c.bytes);
        const MeasuredRead read = readCounted(text, QString::fromUtf8(c.name));
        ASSERT_TRUE(read.outcome.has_value());
        ASSERT_TRUE(read.outcome->save && read.outcome->save->items);
        EXPECT_EQ(read.outcome->save->items->size(), size_t(text.count(c.marker)));
        const double copies = double(read.peak) / double(c.bytes);
        RecordProperty(c.name, QByteArray::number(copies, 'f', 2).toStdString());
        EXPECT_LT(copies, c.most) << "the peak held " << copies << " times the file's size";
    }
#endif
}

// What a read hands on is its rows, held until the scanner writes them: each row's payload is
// kept in the compact form it is written in (far less than its JSON text), and the items whose
// rows are made give their room back along the way instead of all at the end. Before, a note of
// short lines kept rows of 5.2 times the file, and a task list's rows were 29 times it, with the
// room of every item still held beside them at the end (a peak of 36 times); now 4.0, 22 and 23.
TEST(FileReaderMemory, RowsKeepTheirPayloadCompactAndTheItemsGiveBackTheirRoom)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 16 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        double peak;  // the most held, times the file
        double kept;  // what the outcome holds, times the file
        qsizetype bytes;
    } cases[] = {
        {"big.md", notesOfShortLines, 6.75, 4.5, size},
        // A quarter of the size shows a task list's ratio at a quarter of the time.
        {"TODO.md", tasksOfAList, 25.0, 25.0, size / 4},
    };
    for (const auto& c : cases) expectHeldBelow(c.name, c.make, c.bytes, {c.peak, c.kept});
#endif
}

// Decoding UTF-8 makes room for a character a byte, but a Russian letter is two bytes and one
// character: the text gives back what it does not use before the parse, which holds it
// throughout, instead of holding twice the file where a little over one would do. A note of
// short Russian lines peaked at 4.4 times the file; now 3.5.
TEST(FileReaderMemory, TextThatIsNotAsciiGivesBackTheRoomItsDecodingMade)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 16 * 1024 * 1024;
    const QByteArray text = notesInRussian(size);
    const MeasuredRead read = readCounted(text);
    ASSERT_TRUE(read.outcome.has_value());
    ASSERT_TRUE(read.outcome->save && read.outcome->save->items);
    EXPECT_EQ(read.outcome->save->items->size(), size_t(text.count("#todo")));
    const double copies = double(read.peak) / double(size);
    RecordProperty("copies", QByteArray::number(copies, 'f', 2).toStdString());
    EXPECT_LT(copies, 3.9) << "the peak held " << copies << " times the file's size";
#endif
}

// A row's payload and seen key are made at their size: appending piece by piece left each with
// room to grow, and rows wait for their file's write. Before, what a read kept was 3.5 times a
// note of short lines, 2.4 times one in Russian and 19.5 times a task list; now 3.1, 1.9 and 17.3.
// A quarter of the size shows the same ratios.
TEST(FileReaderMemory, RowsKeepNoRoomToGrow)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 4 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        double kept;  // what the outcome holds, times the file
    } cases[] = {
        {"big.md", notesOfShortLines, 3.3},
        {"big.md", notesInRussian, 2.1},
        {"TODO.md", tasksOfAList, 18.3},
    };
    for (const auto& c : cases) expectHeldBelow(c.name, c.make, size, {std::nullopt, c.kept});
#endif
}

// A file's rows are packed into one buffer, texts as UTF-8 and the texts every row repeats (the
// folder, the path, the kind) named rather than held again, instead of a vector of values and a
// heap text per column and key. Before, what a read kept was 3.1 times a note of short lines and
// 17 times a task list, whose rows also set its peak (23 times); now 1.1 and 6.7, and a task
// list's peak is its parse (19.5).
TEST(FileReaderMemory, AFilesRowsArePackedIntoOneBuffer)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 4 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        double kept;  // what the outcome holds, times the file
        double peak;  // the most held, times the file
    } cases[] = {
        {"big.md", notesOfShortLines, 1.5, 6.75},
        {"big.md", notesInRussian, 1.0, 3.9},
        {"TODO.md", tasksOfAList, 8.0, 21.0},
    };
    for (const auto& c : cases) expectHeldBelow(c.name, c.make, size, {c.peak, c.kept});
#endif
}

// The parse hands each item over as soon as it is whole, and the read turns items into packed
// rows a few at a time while the lines are still held, so a big file's items are never all held
// at once; the packed rows grow by an eighth at a time, as room kept for rows to come would weigh
// as much as the rows, and they go into blocks of a fixed size rather than one buffer that is
// held twice while it moves. Before, a task list peaked at 19.5 times the file and a note of
// short lines at 6.3; now 13.2 and 5.1.
TEST(FileReaderMemory, ItemsBecomeRowsAsTheParseMakesThem)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 4 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        double peak;  // the most held, times the file
    } cases[] = {
        {"big.md", notesOfShortLines, 5.6},
        {"TODO.md", tasksOfAList, 14.5},
    };
    for (const auto& c : cases) expectHeldBelow(c.name, c.make, size, {c.peak, std::nullopt});
#endif
}

// A UTF-8 note is parsed over its bytes, each line kept as its place in them and made again when
// a reader asks for it, instead of as UTF-16 text (twice an ASCII file) beside a line object for
// every line. Before, a note of short lines peaked at 5.2 times the file, prose at 5.0, paragraphs
// at 3.7, Russian at 3.2 and a task list at 13.3; now 2.5, 2.2, 1.6, 2.0 and 8.9. A task list
// stayed above the rest, its rows alone nearly seven times the file, until a big file's rows were
// compressed block by block as they fill: then its rows were about twice the file and its peak
// about six times, the walk of its lines keeping what it found of every item until the walk was
// over. Now each item is handed over as its line is read, the lines go before the record is
// encoded, a packed text that comes back takes its first number and a repeated heading title is
// shared: a task list peaks under three times the file, its rows and headings under twice. A
// quarter of the size shows the same ratios.
TEST(FileReaderMemory, AUtf8NoteIsParsedOverItsBytes)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 4 * 1024 * 1024;
    const struct {
        const char* name;
        QByteArray (*make)(qint64);
        double peak;                      // the most held, times the file
        std::optional<double> kept = {};  // what the outcome holds, times the file
    } cases[] = {
        {"short.md", notesOfShortLines, 3.0},      {"prose.md", notesOfProse, 3.0},
        {"paragraphs.md", notesOfParagraphs, 3.0}, {"russian.md", notesInRussian, 3.0},
        {"TODO.md", tasksOfAList, 3.0, 2.0},
    };
    for (const auto& c : cases) expectHeldBelow(c.name, c.make, size, {c.peak, c.kept});
#endif
}

// Writing a big file again over its stored rows matches every key of its rows against the
// stored marks. The keys are held once, as the UTF-8 the rows already hold, sorted, with what is
// learnt of each in a bit beside it; before, each key was held again as a UTF-16 string in a
// hash set, and every stored open key a second time, and a task list's write held 8.4 times the
// file beside its rows. Now 4.0, most of it the database's pages.
TEST(FileReaderMemory, AWriteOverAStoredTaskListHoldsItsKeysOnce)
{
#if !defined(QUORLEN_HEAP_HOOKS)
    GTEST_SKIP() << "the heap is measured through the address sanitizer's hooks";
#else
    ASSERT_GT(installedHooks(), 0);
    const qsizetype size = 4 * 1024 * 1024;
    const QString name = QStringLiteral("TODO.md");
    ScanFixture f;
    f.write(name, tasksOfAList(size));
    const RootContext context = f.context();
    const IndexSettings settings = scanSettings();
    // On disk, so what the database holds is its page cache, not every page it writes.
    QTemporaryDir folder;
    auto store = Store::open(folder.filePath(QStringLiteral("index.sqlite")), f.clock());
    ASSERT_TRUE(store.has_value());
    const FileReader reader(**store, settings, context, ScanFileSystem::posix());
    const auto stat = FileStat::read(f.abs(name));
    ASSERT_TRUE(stat.has_value());
    const QDateTime moment(QDate(2026, 3, 5), QTime(9, 0), QTimeZone::utc());
    const auto written = [&](bool stored) -> qint64 {
        auto read = reader.read(name, *stat, std::nullopt, false, moment);
        EXPECT_TRUE(read.has_value() && read->save);
        if (!read || !read->save) return 0;
        read->save->isNew = !stored;
        Store::WriteBlock block;
        block.rootID = context.id;
        block.files.push_back(std::move(*read->save));
        g_current = 0;
        g_peak = 0;
        g_counting = true;
        const auto saved = (*store)->save(block, moment);
        g_counting = false;
        EXPECT_TRUE(saved.has_value());
        return g_peak.load();
    };
    written(false);
    const qint64 again = written(true);
    const double held = double(again) / double(size);
    RecordProperty("held", QByteArray::number(held, 'f', 2).toStdString());
    EXPECT_LT(held, 5.0) << "the write held " << held << " times the file";
#endif
}
