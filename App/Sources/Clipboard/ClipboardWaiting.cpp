#include "Clipboard/ClipboardController.h"

namespace quorlen {

void ClipboardController::readWaiting()
{
    if (!m_waiting) return;
    const Waiting taken = *m_waiting;
    m_waiting.reset();
    emit waitingChanged();
    // This is when the system may ask the user; refused, the clipboard gives nothing to add.
    read(std::optional<std::optional<RootPath>>(taken.project));
    auto& entries = m_history.entries;
    setExpanded(entries.empty() ? std::nullopt : std::optional(entries.front().id));
    if (!entries.empty() && entries.front().unopened) {
        entries.front().unopened = false;
        changed();
    }
}

}  // namespace quorlen
