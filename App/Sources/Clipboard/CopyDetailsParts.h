#pragma once

#include "Clipboard/ClipboardEntry.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What the open block of a copy holds, worked out from the copy and the controller's flags each
// time it draws: which kind of details, and the buttons of its action row.
namespace CopyDetailsParts {

// The first that applies: media, a triage list, an agent map, questions being answered, else
// the transform chips of a text copy.
enum class Kind { media, triage, agents, questions, transforms };
Kind kind(const ClipboardEntry& entry);

// What a button of an action row does.
enum class Act {
    copy,
    copySummary,
    copyAnswers,
    sendAnswers,
    saveReference,
    addItem,
    open,
    openImage,
    copyForClaude,
    saveToPost,
};

struct Action {
    Act act = Act::copy;
    QString title;
    bool enabled = true;
    std::optional<QString> help;
    bool operator==(const Action&) const = default;
};

// The controller's state the buttons read.
struct Flags {
    bool copied = false;         // the copy's "Copied" flash shows
    bool answersCopied = false;  // its answers' or summary's flash shows
    bool claudeCopied = false;
    bool offersClaude = false;
    bool canSend = false;
    QString sendTitle;
    bool opens = false;       // a link, file or folder in the copy opens
    bool offersPost = false;  // the copy's image can go into a draft post
};

// At least one answer or triage note has content.
bool answered(const ClipboardEntry& entry);
bool noted(const ClipboardEntry& entry);

// The action row of each kind; the last button is the primary one.
std::vector<Action> actions(Kind kind, const ClipboardEntry& entry, const Flags& flags);

// The image chips an image copy offers: "Half Size" from 64 pixels each way, and "JPEG".
struct ImageChip {
    QString title;
    bool on = false;
    bool half = false;  // which option the chip flips
    QString help;
    bool operator==(const ImageChip&) const = default;
};
// The copy's image, or the image of its files.
std::optional<ClipImage> image(const ClipboardEntry& entry);
std::vector<ImageChip> imageChips(const ClipboardEntry& entry);

}  // namespace CopyDetailsParts

}  // namespace quorlen
