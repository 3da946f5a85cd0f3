// Writes through the service: every edit goes through a writer made for the call, and the
// written files are indexed before the caller gets the receipt.
#include "Service/IndexService.h"

namespace quorlen {

using namespace Qt::StringLiterals;

// The writer gets its own copies of the open folders' contexts. m_store is dereferenced unchecked
// here, so callers test it first.
Writer IndexService::writer()
{
    std::map<QString, RootContext> roots;
    for (const auto& [id, live] : m_live) roots.emplace(id, live.context);
    return Writer(*m_store, std::move(roots), m_writerHooks, *m_clock);
}

namespace {

std::vector<RootPath> writtenFiles(const WriteReceipt& receipt)
{
    std::vector<RootPath> files;
    for (const WrittenFile& file : receipt.files) files.push_back(file.file);
    return files;
}

}  // namespace

// Reports a write's files to the kept rows, folder by folder. The changes must be explained once
// in total: with a count of 100 before, 103 after and two folders, the first call explains 3 and
// the second, starting from the new count, 0.
void IndexService::touchedBy(const std::vector<RootPath>& files, qint64 changesBefore)
{
    std::map<QString, QStringList> byRoot;
    for (const RootPath& file : files) byRoot[file.root].append(file.path);
    // A write that names no file still explains its changes, under an empty folder id without
    // paths; otherwise the next update would find them unexplained and read everything again.
    if (byRoot.empty()) byRoot[QString()];
    for (const auto& [rootID, paths] : byRoot) {
        touched(rootID, paths, changesBefore);
        changesBefore = storeChanges();
    }
}

IndexService::WriteResult<WriteReceipt> IndexService::performNow(
    const QString& label, const std::vector<FileChange>& changes)
{
    if (!m_store) return std::unexpected(WriteRefusal::failed(m_storeError.description));
    if (changes.empty()) return std::unexpected(WriteRefusal::failed(u"Nothing to write."_s));
    // Taken before the write so that the difference covers the writer's own rows; it is reported
    // before reindex runs.
    const qint64 changesBefore = storeChanges();
    auto receipt = writer().perform(label, changes);
    if (!receipt) return receipt;
    touchedBy(writtenFiles(*receipt), changesBefore);
    reindex(writtenFiles(*receipt));
    return receipt;
}

IndexService::WriteResult<std::optional<UndoableChange>> IndexService::lastUndoableNow()
{
    if (!m_store) return std::unexpected(WriteRefusal::failed(m_storeError.description));
    return writer().lastUndoable();
}

IndexService::WriteResult<WriteReceipt> IndexService::undoNow(qint64 change)
{
    if (!m_store) return std::unexpected(WriteRefusal::failed(m_storeError.description));
    const qint64 changesBefore = storeChanges();
    auto receipt = writer().undo(change);
    if (!receipt) return receipt;
    touchedBy(writtenFiles(*receipt), changesBefore);
    reindex(writtenFiles(*receipt));
    return receipt;
}

}  // namespace quorlen
