#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Clipboard/PreviewText.h"
#include "Clipboard/TransformChipList.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace quorlen {

class Chip;
class ClipboardController;
class Preview;

// The chips of an open text copy, one per transform it offers, over the preview of what "Copy"
// puts out. A chip turns its transform on or off (or steps Unindent); the format chip opens the
// format menu once a format is on; a click on the preview switches to the text as copied.
class TransformChips final : public QWidget {
    Q_OBJECT

public:
    TransformChips(const ClipboardEntry& entry, ClipboardController& clipboard,
                   std::function<ClipTransformSet()> hidden, PreviewText::Open open,
                   QWidget* parent = nullptr);

    // Follows the copy's choices, the hidden transforms and the shown text.
    void set(const ClipboardEntry& entry);

    const std::vector<Chip*>& chips() const { return m_chips; }
    Preview* preview() const { return m_preview; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void buildChips(const std::vector<TransformChipList::Chip>& specs);

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    std::function<ClipTransformSet()> m_hidden;
    PreviewText::Open m_open;
    std::vector<TransformChipList::Chip> m_specs;
    QPointer<QWidget> m_chipHost;
    std::vector<Chip*> m_chips;
    Preview* m_preview = nullptr;
};

}  // namespace quorlen
