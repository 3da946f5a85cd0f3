/*
 * Changes the note editor state and the per-image output choices, announcing a change only when
 * something was altered.
 */
#include "Clipboard/ClipboardController.h"

namespace quorlen {

void ClipboardController::setEditingNote(std::optional<NoteEditor> editor)
{
    if (editor == m_editingNote) return;
    m_editingNote = editor;
    emit editingNoteChanged();
}

namespace {

// Finds the image in either kind of media that can carry one; the pointer leads into the entry
// itself, so writing through it changes that entry.
ClipImage* imageOf(ClipboardEntry& entry)
{
    if (!entry.media) return nullptr;
    if (auto* image = std::get_if<ClipImage>(&*entry.media)) return image;
    if (auto* files = std::get_if<ClipFiles>(&*entry.media); files && files->image)
        return &*files->image;
    return nullptr;
}

}  // namespace

void ClipboardController::toggleHalf(const Entry& entry)
{
    // The passed entry may be a copy, so the choice is flipped on the stored one; an id no longer
    // stored does nothing.
    Entry* copy = stored(entry.id);
    ClipImage* image = copy ? imageOf(*copy) : nullptr;
    if (!image) return;
    image->half = !image->half;
    changed();
}

void ClipboardController::toggleJPEG(const Entry& entry)
{
    Entry* copy = stored(entry.id);
    ClipImage* image = copy ? imageOf(*copy) : nullptr;
    if (!image) return;
    image->jpeg = !image->jpeg;
    changed();
}

}  // namespace quorlen
