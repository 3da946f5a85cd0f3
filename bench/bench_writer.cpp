// Times the writer's hot path: one completion written through the journal in a folder of
// 10,000 indexed files, and taking back one change's lines in a long edited file.
#include "Model/Clock.h"
#include "Scan/RootContext.h"
#include "Store/RecordTable.h"
#include "Store/Store.h"
#include "Writer/UndoHunk.h"
#include "Writer/Writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorlen;

namespace {

constexpr int kFiles = 10'000;
constexpr int kLines = 1'000;

// The heading and blank line count towards lines, so 1,000 gives 998 tasks, numbered 0 to 997, and
// line n, counted from zero, holds task n - 2.
QByteArray taskFile(int lines)
{
    QByteArray text = "# Tasks\n\n";
    for (int i = 0; i < lines - 2; ++i) text += "- [ ] task number " + QByteArray::number(i) + "\n";
    return text;
}

// Replaces the whole file. QFile creates no folders, so the parent must exist already; if opening
// fails, nothing is written and nothing is reported.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

void BM_PerformCompletion(benchmark::State& state)
{
    QTemporaryDir dir;
    // The notes get a subfolder of their own, which keeps index.sqlite beside the root and not
    // within it.
    const QString root = realPath(dir.path()) + QStringLiteral("/root");
    auto opened = Store::open(dir.path() + QStringLiteral("/index.sqlite"));
    if (!opened) {
        state.SkipWithError("no store");
        return;
    }
    Store& store = **opened;
    std::vector<FileRecord> records;
    for (int i = 0; i < kFiles; ++i) {
        // A hundred notes a folder, folder0 to folder99: note 250 goes to folder2/note250.md.
        const QString path = QStringLiteral("folder%1/note%2.md").arg(i / 100).arg(i);
        QDir().mkpath(root + QStringLiteral("/folder%1").arg(i / 100));
        const QByteArray bytes = "A note #" + QByteArray::number(i) + "\n";
        writeFile(root + QLatin1Char('/') + path, bytes);
        FileRecord record;
        record.rootID = QStringLiteral("R");
        record.path = path;
        record.size = bytes.size();
        // Hashed from the same bytes that went to disk, so the record agrees with the file without
        // a scan.
        record.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        records.push_back(std::move(record));
    }
    const QByteArray todo = taskFile(kLines);
    writeFile(root + QStringLiteral("/TODO.md"), todo);
    FileRecord todoRecord;
    todoRecord.rootID = QStringLiteral("R");
    todoRecord.path = QStringLiteral("TODO.md");
    todoRecord.hash = QCryptographicHash::hash(todo, QCryptographicHash::Sha256);
    records.push_back(todoRecord);
    (void)store.db().write([&](Database& db) -> std::expected<void, DatabaseError> {
        // Saves all 10,001 records within one write call; the first failed save ends the loop and
        // hands its error back.
        for (const FileRecord& record : records)
            if (auto saved = RecordTable::save(db, record); !saved) return saved;
        return {};
    });

    RootContext context;
    context.id = QStringLiteral("R");
    context.url = root;
    std::map<QString, RootContext> roots{{context.id, context}};
    const RootPath file{QStringLiteral("R"), QStringLiteral("TODO.md")};
    const qsizetype line = kLines / 2;
    for (auto _ : state) {
        // Built inside the loop, so constructing the Writer is part of the measured time.
        Writer writer(store, roots);
        auto done =
            writer.perform(QStringLiteral("Complete"),
                           {FileChange(file, FileChange::ItemOnLine{line, Mutation::complete()})});
        if (!done) state.SkipWithError("complete refused");
        // Reopening the item untimed gives the next iteration an open task to complete again;
        // otherwise only the first would have a box to tick.
        state.PauseTiming();
        (void)writer.perform(QStringLiteral("Reopen"),
                             {FileChange(file, FileChange::ItemOnLine{line, Mutation::reopen()})});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PerformCompletion)->Unit(benchmark::kMillisecond);

// Reverses one changed line among 10,000 when the file has been edited since. The three texts are
// the file before the change, just after it, and as it stands now.
void BM_UndoHunkReverse(benchmark::State& state)
{
    QStringList lines;
    for (int i = 0; i < 10'000; ++i) lines.append(QStringLiteral("- [ ] task number %1").arg(i));
    const QString original = lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    QStringList changed = lines;
    // Index 5,000 holds task number 5000, so the two texts differ only in the ticked box.
    changed[5'000] = QStringLiteral("- [x] task number 5000");
    const QString written = changed.join(QLatin1Char('\n')) + QLatin1Char('\n');
    // These edits come after written was joined, so they appear in current alone. The line on top
    // moves the ticked one from index 5,000 to 5,001, so its old position no longer fits.
    changed.prepend(QStringLiteral("- [ ] added later"));
    changed.append(QStringLiteral("- [ ] added at the end"));
    const QString current = changed.join(QLatin1Char('\n')) + QLatin1Char('\n');
    for (auto _ : state) {
        auto reversed = UndoHunk::reverse(original, written, current);
        benchmark::DoNotOptimize(reversed);
    }
}
BENCHMARK(BM_UndoHunkReverse)->Unit(benchmark::kMillisecond);

}  // namespace
