#pragma once

#include "Clipboard/ClipboardEntry.h"

#include <QString>

#include <vector>

namespace quorlen {

// Which chips an open text copy shows over its preview, with their titles and on states, and
// what the preview is given. Worked out from the copy and the transforms the user hid each time
// the tile draws.
namespace TransformChipList {

struct Chip {
    enum class Kind { qa, plain, format };
    Kind kind = Kind::plain;
    ClipTransform transform = ClipTransform::cleanLink;  // unused for the Q&A chip
    QString title;
    bool on = false;
    // A format chip with a format on opens the format menu instead of toggling.
    bool opensMenu = false;
    bool operator==(const Chip&) const = default;
};

// The offered transforms in their order, less the hidden ones.
std::vector<ClipTransform> visible(const ClipboardEntry& entry, const ClipTransformSet& hidden);
// The visible transforms that are formats, in visible order.
std::vector<ClipTransform> offeredFormats(const ClipboardEntry& entry,
                                          const ClipTransformSet& hidden);
// The Q&A chip first when the copy has questions, then one chip per visible transform, every
// offered format after the first left to the format chip's menu.
std::vector<Chip> chips(const ClipboardEntry& entry, const ClipTransformSet& hidden);
// Whether the chip row and the preview show at all.
bool showsChips(const ClipboardEntry& entry, const ClipTransformSet& hidden);

// The preview's font: monospaced unless the copy keeps its rich form, or rich with Verbatim on.
bool mono(const ClipboardEntry& entry, const ClipTransformSet& hidden, bool original);

}  // namespace TransformChipList

}  // namespace quorlen
