#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Paths/RootPath.h"
#include "Scan/FileStat.h"
#include "Scan/RootContext.h"
#include "Store/JournalRecord.h"
#include "Store/Store.h"
#include "Text/TextFile.h"
#include "Writer/FileChange.h"
#include "Writer/FileIO.h"
#include "Writer/InterruptedWrite.h"
#include "Writer/UndoableChange.h"
#include "Writer/WriteReceipt.h"
#include "Writer/WriteRefusal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace quorlen {

// The journalled writer: the one place that changes the user's files. A change set is
// journalled with every file's bytes before and after in one database write before any file
// is touched; each file is then overwritten in place only while it still holds exactly the
// bytes that were read, and what was already written is put back when a later file fails.
// Made afresh for each write, undo, settlement or recovery; runs synchronously.
class Writer {
public:
    // Test crash points of a commit.
    enum class CrashPoint {
        afterJournal,  // stop right after the rows are journalled
        midWrite,      // stop half way through the first file overwritten in place
    };

    // The moments of a commit a test can watch (and, half way through an overwrite, fail).
    enum class Checkpoint {
        journalled,    // the rows are journalled, no file touched
        writeBegun,    // the step's file passed its check and is about to change
        writeHalfway,  // half of an overwrite's bytes are written
        writeDone,     // the step's file holds its new bytes
        rowsMarked,    // the rows are marked written
    };

    struct Hooks {
        // Whether a path exists and what it is; never follows a link at the path.
        std::function<std::optional<FileStat>(const QString&)> stat = &FileStat::of;
        // Called right before each file is written; a failure it gives fails that step.
        std::function<std::optional<FileIO::Failure>(const QString&)> beforeWrite;
        std::optional<CrashPoint> crash;
        // Called at each checkpoint with the step's index (-1 for none). At writeHalfway a
        // non-zero errno value fails the overwrite there, as a full disk would.
        std::function<int(Checkpoint, qsizetype)> checkpoint;
    };

    // What one file of a change set is to become.
    struct Step {
        RootPath file;
        QString absolute;
        FileIO::Target target;  // the same path, resolved beneath its folder when written
        std::optional<QByteArray> before;  // none: the file must not exist
        std::optional<QByteArray> after;   // none: the file is to be removed
        std::vector<qsizetype> lines;
        bool changedSinceIndexed = false;
        QStringList createdFolders;  // made, shallowest first, before a new file is written
        QStringList tidyFolders;     // removed when empty after the file is removed; a removal
                                     // journals them as its folders

        bool operator==(const Step&) const = default;
    };

    template <class T>
    using Result = std::expected<T, WriteRefusal>;
    using Preparation = std::function<Result<std::vector<Step>>()>;

    Writer(Store& store, std::map<QString, RootContext> roots);
    Writer(Store& store, std::map<QString, RootContext> roots, Hooks hooks,
           const Clock& clock = Clock::system(), Calendar calendar = Calendar::current());

    // Preparing: the steps of a change list, reading files but writing nothing.
    Result<std::vector<Step>> prepare(const std::vector<FileChange>& changes) const;
    Result<const RootContext*> context(const QString& root) const;
    // Refuses a path that is empty, has an empty, "." or ".." piece, or leads outside its
    // folder through a symbolic link.
    Result<void> validate(const RootPath& file) const;
    struct Readable {
        QByteArray bytes;
        TextFile text;
    };
    Result<Readable> readForWriting(const RootPath& file, const QString& absolute) const;
    QStringList missingFolders(const QString& path, const RootContext& context) const;
    // The step, among those prepared so far, that an emptied folder's removal goes with.
    Result<qsizetype> folderRemoval(const RootPath& folder, const QString& absolute,
                                    const std::vector<Step>& steps) const;

    // Committing.
    Result<WriteReceipt> perform(const QString& label, const std::vector<FileChange>& changes);
    Result<WriteReceipt> commit(const QString& label, std::optional<qint64> undoOf,
                                const Preparation& prepare);

    // Undo.
    Result<std::optional<UndoableChange>> lastUndoable() const;
    Result<WriteReceipt> undo(qint64 change);
    Result<std::optional<Step>> undoStep(const JournalRecord& row) const;
    Result<std::optional<QByteArray>> bytesNow(const RootPath& file, const QString& absolute) const;

    // Interrupted writes.
    Result<void> recover();
    Result<std::vector<InterruptedWrite>> interrupted() const;
    // Settles an interrupted row: keeps the file, or writes its earlier bytes back. When the
    // file holds neither the earlier nor the written bytes it may carry later edits, and
    // restoring is refused unless `overwriteLaterEdits` is set.
    Result<std::optional<WriteReceipt>> resolve(qint64 id, bool restore,
                                                bool overwriteLaterEdits = false);

    // The sentence of a refusal when undo or settlement wrote the files back but the journal
    // could not record it.
    static QString writtenButNotRecorded(const QString& description);
    // The sentence of a refused restore over a file that holds neither version.
    static const QString& restoreWouldOverwrite();

private:
    struct Conflict {
        RootPath file;
    };
    using StepError = std::variant<Conflict, FileIO::Failure, FileIO::SimulatedCrash>;

    FileIO::Target target(const RootContext& context, const QString& path) const;
    std::expected<void, StepError> write(const Step& step, qsizetype index);
    std::expected<std::optional<QByteArray>, Conflict> current(const Step& step) const;
    // Puts back the written steps (indices into `steps`), last first, and the step whose own
    // write failed after it had begun to change its file; gives the indices not put back.
    std::vector<qsizetype> rollBack(const std::vector<Step>& steps,
                                    const std::vector<qsizetype>& written,
                                    std::optional<qsizetype> failedMidWrite);
    // Reads a regular file's bytes for recovery and roll back; none when absent or unreadable.
    std::optional<QByteArray> readQuietly(const FileIO::Target& target,
                                          const QString& absolute) const;
    int reach(Checkpoint checkpoint, qsizetype index) const;
    // Refuses changes to a file with an interrupted row that the user has not settled.
    Result<void> settledFiles(const std::vector<RootPath>& files) const;
    // Sets row states after files were written back, retrying a failing update.
    Result<void> recordAfterWrite(const std::vector<qint64>& ids, JournalRecord::State state);

    Store* m_store;
    std::map<QString, RootContext> m_roots;
    Hooks m_hooks;
    const Clock* m_clock;
    Calendar m_calendar;
};

}  // namespace quorlen
