#pragma once

#include "Snapshot/FileFocusFacts.h"

#include <QString>

#include <optional>

namespace quorlen {

// How the focus card treats a focus, told by its file-focus facts: what it draws, which box
// leads it, what a click does and what the card's help says. Each decides in its own order.
struct FocusKind {
    enum class Body { fileRow, slim };
    enum class Box { none, publish, spacer, marker, stack };
    enum class Click { postPage, projectPage, nothing, detail, toggleCard };

    // What a click can reach around the card.
    struct Around {
        bool post = false;      // the posts controller names a post for the item's file
        bool posts = false;     // the posts controller is there
        bool state = false;     // the panel state is there
        bool inDetail = false;  // the post's page is already open
        bool project = false;   // the item belongs to a project
    };

    static Body body(const std::optional<FileFocusFacts>& facts);
    static Box box(const std::optional<FileFocusFacts>& facts, bool post, bool posts);
    static Click click(const std::optional<FileFocusFacts>& facts, const Around& around);
    static QString help(const std::optional<FileFocusFacts>& facts, bool post);
};

}  // namespace quorlen
