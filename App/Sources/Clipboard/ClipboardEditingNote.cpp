/*
 * Records which note is being edited and signals only when it changes.
 */
#include "Clipboard/ClipboardController.h"

namespace quorlen {

void ClipboardController::setEditingNote(std::optional<NoteAt> note)
{
    if (m_editingNote == note) return;
    m_editingNote = note;
    emit editingNoteChanged();
}

}  // namespace quorlen
