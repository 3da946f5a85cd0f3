#pragma once

#include "Model/Clock.h"
#include "Scan/ScanProgress.h"
#include "TimerSource.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quorlen {

class Library;
class WaitBar;

// The page shown while the folders are read at launch with no index from the last launch:
// after half a second it says how many folders are read, with a moving bar, and from three
// seconds on names the folder being opened. It looks again every 0.25 s from the library's
// launch; the scan progress is only read then, under its own lock.
class LaunchWait final : public QWidget {
    Q_OBJECT

public:
    // What the view reads: the launch moment, the number of granted folders and the index's
    // progress (none before the index service exists).
    struct Source {
        QDateTime launchedAt;
        std::function<int()> granted;
        std::function<const ScanProgress*()> progress;

        static Source of(const Library& library);
    };

    LaunchWait(Source source, const Clock& clock, TimerSource& timers, bool reduceMotion,
               QWidget* parent = nullptr);
    ~LaunchWait() override;

    // "Reading 1 folder…", else "Reading n folders…".
    static QString reading(int count);
    // The line naming the folder being opened: "notes · 2 of 5".
    static QString opening(const ScanProgress::Opening& opening);

    // The texts shown now; empty when the line is not shown.
    QString readingText() const;
    QString openingText() const;
    bool barShown() const;

private:
    void tick();

    Source m_source;
    const Clock& m_clock;
    TimerSource& m_timers;
    std::unique_ptr<TimerSource::Pending> m_next;
    QLabel* m_reading = nullptr;
    WaitBar* m_bar = nullptr;
    QLabel* m_opening = nullptr;
};

}  // namespace quorlen
