#pragma once

#include "Model/Anchor.h"
#include "Model/Item.h"
#include "Mutations/Edit.h"
#include "Mutations/Mutation.h"
#include "Mutations/Refusal.h"
#include "Paths/RootPath.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>
#include <optional>
#include <variant>

namespace quorlen {

// One change to one file of a change set: which file, and what to do to it.
struct FileChange {
    // Re-find the item by its anchor in the file's current text and apply the mutation.
    struct Item {
        Anchor anchor;
        Mutation mutation;
        bool operator==(const Item&) const = default;
    };
    // Apply the mutation to the item on that (0-based) line.
    struct ItemOnLine {
        qsizetype line = 0;
        Mutation mutation;
        bool operator==(const ItemOnLine&) const = default;
    };
    // Set one front-matter key to a value.
    struct SetFrontMatter {
        QString key;
        QString value;
        bool operator==(const SetFrontMatter&) const = default;
    };
    // Any text transformation; it must be safe to call from another thread.
    struct Edit {
        std::function<std::expected<QString, Refusal>(const QString&)> function;
        // A function has no equality: two edits of the same file compare equal.
        bool operator==(const Edit&) const { return true; }
    };
    // A new file holding the UTF-8 form of the text.
    struct Create {
        QString text;
        bool operator==(const Create&) const = default;
    };
    // A new file holding exactly these bytes.
    struct CreateData {
        QByteArray bytes;
        bool operator==(const CreateData&) const = default;
    };
    // Mark a post published in its front matter.
    struct Publish {
        bool operator==(const Publish&) const = default;
    };
    // Mark a post a draft again ("draft" set to "true").
    struct Unpublish {
        bool operator==(const Unpublish&) const = default;
    };
    // Delete the file. With `readHash` (the SHA-256 of the bytes the caller read and is about
    // to write elsewhere, as a move does), only while the file still holds those bytes: an edit
    // made since would otherwise be lost with it.
    struct Remove {
        std::optional<QByteArray> readHash = std::nullopt;
        bool operator==(const Remove&) const = default;
    };

    // Delete the folder, once the set's earlier removals have emptied it; it goes with the
    // last of them and comes back with its undo.
    struct RemoveFolder {
        bool operator==(const RemoveFolder&) const = default;
    };

    using Kind = std::variant<Item, ItemOnLine, SetFrontMatter, Edit, Create, CreateData, Publish,
                              Unpublish, Remove, RemoveFolder>;

    RootPath file;
    Kind kind;

    FileChange(RootPath file, Kind kind) : file(std::move(file)), kind(std::move(kind)) {}

    // The change for an indexed item of the watched folder `root`: its file, its anchor.
    static FileChange item(const quorlen::Item& item, const QString& root, Mutation mutation)
    {
        return FileChange(RootPath{root, item.path}, Item{item.anchor, std::move(mutation)});
    }

    bool operator==(const FileChange&) const = default;
};

}  // namespace quorlen
