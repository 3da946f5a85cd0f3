#pragma once

#include "Mutations/Candidate.h"
#include "Paths/RootPath.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Why a write, an undo or a settlement did not happen. The sentences shown to the user belong
// to the interface; the writer supplies only the payloads.
struct WriteRefusal {
    enum class Kind {
        missing,             // `file`: not there, not a regular file, unreadable; no such item
        ambiguous,           // `file`, `candidates`
        notApplicable,       // `file`, `message`
        evicted,             // `file`: its content is not on the disk
        unreadable,          // `file`: not text, not stable through decoding, not encodable
        exists,              // `file`: something is already at the path of a new file
        changedDuringWrite,  // `file`: it changed under three attempts in a row
        changedSince,        // `file`: undo can't take the change back alone
        rootUnavailable,     // `root`: the folder is not open
        interrupted,         // `files`, sorted: a write failed and these were not put back
        readOnly,            // `message`: never raised by the writer
        failed,              // `message`, optional `file`
        nothingToUndo,
        halfWritten,  // `file`: an earlier write left it half done and the user has not settled it
        changedSinceRead,  // `file`: it no longer holds the bytes the caller read before the change
    };

    Kind kind = Kind::failed;
    std::optional<RootPath> file;
    std::vector<Candidate> candidates;
    QString message;
    QString root;
    std::vector<RootPath> files;

    static WriteRefusal missing(RootPath file) { return withFile(Kind::missing, std::move(file)); }
    static WriteRefusal ambiguous(RootPath file, std::vector<Candidate> candidates);
    static WriteRefusal notApplicable(RootPath file, QString sentence);
    static WriteRefusal evicted(RootPath file) { return withFile(Kind::evicted, std::move(file)); }
    static WriteRefusal unreadable(RootPath file)
    {
        return withFile(Kind::unreadable, std::move(file));
    }
    static WriteRefusal exists(RootPath file) { return withFile(Kind::exists, std::move(file)); }
    static WriteRefusal changedDuringWrite(RootPath file)
    {
        return withFile(Kind::changedDuringWrite, std::move(file));
    }
    static WriteRefusal changedSince(RootPath file)
    {
        return withFile(Kind::changedSince, std::move(file));
    }
    static WriteRefusal halfWritten(RootPath file)
    {
        return withFile(Kind::halfWritten, std::move(file));
    }
    static WriteRefusal changedSinceRead(RootPath file)
    {
        return withFile(Kind::changedSinceRead, std::move(file));
    }
    static WriteRefusal rootUnavailable(QString root);
    // The files are sorted ascending here.
    static WriteRefusal interrupted(std::vector<RootPath> files);
    static WriteRefusal readOnly(QString sentence);
    static WriteRefusal failed(QString message, std::optional<RootPath> file = std::nullopt);
    static WriteRefusal nothingToUndo()
    {
        return WriteRefusal{Kind::nothingToUndo, {}, {}, {}, {}, {}};
    }

    // A plain description for logs and test output.
    QString description() const;

    bool operator==(const WriteRefusal&) const = default;

private:
    static WriteRefusal withFile(Kind kind, RootPath file)
    {
        return WriteRefusal{kind, std::move(file), {}, {}, {}, {}};
    }
};

}  // namespace quorlen
