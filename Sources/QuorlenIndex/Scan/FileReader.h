#pragma once

#include "Model/Item.h"
#include "Scan/FileStat.h"
#include "Scan/RootContext.h"
#include "Scan/ScanFileSystem.h"
#include "Store/DatabaseError.h"
#include "Store/FileRecord.h"
#include "Store/FileStamp.h"
#include "Store/IndexSettings.h"
#include "Store/Store.h"

#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

// Decides what one file of a watched folder becomes in the index and prepares the rows,
// without touching the store: reading, hashing, decoding, parsing and encoding, so it can run
// on any thread. The scanner writes the outcome.
class FileReader {
public:
    struct Outcome {
        enum class Action {
            none,     // nothing to write
            save,     // write `save`
            restamp,  // write `restamp`: the new stat, everything else kept
            forget,   // forget the stored file
        };
        Action action = Action::none;
        QString path;
        bool changed = false;  // the stored record changed in a way that counts
        std::optional<FileSave> save;
        Store::Restamp restamp;
    };

    FileReader(const Store& store, const IndexSettings& settings, const RootContext& root,
               const ScanFileSystem& fileSystem);

    // The decision steps for the file at a folder-relative path, given its stat and what is
    // stored of it. `moment` decides which items count as snoozed in their rows. Fails only
    // when a row cannot be encoded. Files read one after another in `near` are opened by name
    // in their folder, held there for the next.
    std::expected<Outcome, DatabaseError> read(const QString& path, const FileStat& stat,
                                               const std::optional<FileStamp>& existing,
                                               bool reparse, const QDateTime& moment,
                                               ScanFileSystem::HeldFolder* near = nullptr) const;

    // The record and items a file's text gives (stat and hash left for the caller). The text
    // is let go as soon as its lines are read.
    std::pair<FileRecord, std::vector<Item>> parse(const QString& path, QString text) const;

    static FileStamp stampOf(const FileRecord& record);
    // Whether the stored stamp still describes the file, so nothing need be read.
    static bool unchanged(const FileStat& stat, const std::optional<FileStamp>& existing,
                          bool reparse);

private:
    std::expected<ScanFileSystem::Described, int> readDescribed(
        const QString& path, ScanFileSystem::HeldFolder* near) const;
    // Parses the text and makes its save, each item turned into its row as soon as the parse
    // makes it; the same save `parse` and `Store::prepare` give. `stamp` gives the record's
    // inode, time, size and hash.
    std::expected<FileSave, DatabaseError> prepareText(const QString& path, QString text,
                                                       FileRecord stamp, bool isNew,
                                                       const QDateTime& moment) const;
    // The same from the document of a file's lines, whichever kind it is; the document is let
    // go once the parse is over.
    template <typename Document>
    std::expected<FileSave, DatabaseError> prepareDocument(const QString& path,
                                                           std::optional<Document> document,
                                                           FileRecord stamp, bool isNew,
                                                           const QDateTime& moment) const;

    const Store* m_store;
    const IndexSettings* m_settings;
    const RootContext* m_root;
    const ScanFileSystem* m_fileSystem;
};

}  // namespace quorlen
