#include "ScanProgress.h"

namespace quorlen {

void ScanProgress::read(const QStringList& folder, qint64 files)
{
    // Decided before taking the lock so the lock covers only the field updates.
    bool looksLikeProject = false;
    for (const QString& name : folder) {
        if (name == u".git" || name == u".obsidian" || name.startsWith(u"hugo.")) {
            looksLikeProject = true;
            break;
        }
    }
    const std::lock_guard lock(countsLock_);
    counts_.folders += 1;
    counts_.files += files;
    if (looksLikeProject) counts_.projects += 1;
}

ScanProgress::Counts ScanProgress::current() const
{
    const std::lock_guard lock(countsLock_);
    return counts_;
}

std::optional<ScanProgress::Opening> ScanProgress::currentOpening() const
{
    const std::lock_guard lock(openLock_);
    return open_;
}

void ScanProgress::reset()
{
    const std::lock_guard lock(countsLock_);
    counts_ = Counts{};
}

void ScanProgress::setOpening(std::optional<Opening> opening)
{
    const std::lock_guard lock(openLock_);
    open_ = std::move(opening);
}

}  // namespace quorlen
