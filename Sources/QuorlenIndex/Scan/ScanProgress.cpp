/*
 * Keeps the walks' tallies and the folder being opened, for another thread to poll. Each call
 * holds one lock for a short copy or update, and a reset clears the tallies but leaves the opening
 * as it is.
 */
#include "ScanProgress.h"

namespace quorlen {

void ScanProgress::read(const QStringList& folder, qint64 files)
{
    // Decided before taking the lock so the lock covers only the field updates.
    bool looksLikeProject = false;
    for (const QString& name : folder) {
        // One marker is enough: a folder with both `.git` and `hugo.toml` adds one project, not
        // two.
        if (name == u".git" || name == u".obsidian" || name.startsWith(u"hugo.")) {
            looksLikeProject = true;
            break;
        }
    }
    const std::lock_guard lock(m_countsLock);
    m_counts.folders += 1;
    m_counts.files += files;
    if (looksLikeProject) m_counts.projects += 1;
}

ScanProgress::Counts ScanProgress::current() const
{
    const std::lock_guard lock(m_countsLock);
    return m_counts;
}

std::optional<ScanProgress::Opening> ScanProgress::currentOpening() const
{
    const std::lock_guard lock(m_openLock);
    return m_open;
}

void ScanProgress::reset()
{
    const std::lock_guard lock(m_countsLock);
    m_counts = Counts{};
}

void ScanProgress::setOpening(std::optional<Opening> opening)
{
    const std::lock_guard lock(m_openLock);
    m_open = std::move(opening);
}

}  // namespace quorlen
