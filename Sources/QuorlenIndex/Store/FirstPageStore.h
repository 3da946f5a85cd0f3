#pragma once

#include "Paths/RootPath.h"
#include "Store/DatabaseError.h"
#include "Store/Store.h"

#include <QString>

#include <expected>
#include <memory>
#include <vector>

namespace quorlen {

// A small copy of the index kept beside it: every table whole, except that the rows kept per
// file (files, items and their seen marks) are only those of a few files, the ones the first
// screen of the panel draws, and the journal is left out. A launch reads it before the index
// itself, so the first page is drawn from it in a few milliseconds while the whole index is
// still being read; the snapshot made of the whole index then replaces it.
class FirstPageStore {
public:
    template <class T>
    using Result = std::expected<T, DatabaseError>;

    // The tables whose rows are kept only for the chosen files.
    static const QStringList& perFileTables();
    // The tables left out.
    static const QStringList& leftOut();

    // Writes the copy of the index at `indexPath` at `path` (replacing the one there), with the
    // per-file rows of `files` only. It reads the index on a connection of its own, so the
    // index's own connection and its prepared statements are left as they are; the copy is
    // written beside under another name and moved into place, so a reader finds the old copy
    // or the new one, never half of one.
    static Result<void> keep(const QString& indexPath, const QString& path,
                             const std::vector<RootPath>& files);
    // Opens the copy at `path`; none when there is no copy there.
    static Result<std::unique_ptr<Store>> open(const QString& path);
    // Removes the copy at `path`, if there is one.
    static void forget(const QString& path);
};

}  // namespace quorlen
