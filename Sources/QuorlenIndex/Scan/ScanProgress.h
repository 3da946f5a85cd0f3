#pragma once

#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace quorlen {

// How far the walks have got, read by the interface while folders are opened. The counts and
// the folder being opened sit behind separate locks that are never held together, and readers
// always get copies.
class ScanProgress {
public:
    struct Counts {
        qint64 folders = 0;
        qint64 files = 0;
        qint64 projects = 0;
        bool operator==(const Counts&) const = default;
    };
    struct Opening {
        QString name;
        int number = 0;
        int of = 0;
        bool operator==(const Opening&) const = default;
    };

    ScanProgress() = default;
    ScanProgress(const ScanProgress&) = delete;
    ScanProgress& operator=(const ScanProgress&) = delete;

    // Adds one listed folder with its names and entry count.
    void read(const QStringList& folder, qint64 files);
    Counts current() const;
    std::optional<Opening> currentOpening() const;
    void reset();
    void setOpening(std::optional<Opening> opening);

private:
    mutable std::mutex m_countsLock;
    Counts m_counts;
    mutable std::mutex m_openLock;
    std::optional<Opening> m_open;
};

}  // namespace quorlen
