#pragma once

#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace quorlen {

// How many of the listed tasks are done: a bar and "done / total", one accessibility element
// read as "3 of 4 done". Draws nothing without tasks.
class ProgressLine final : public QWidget {
    Q_OBJECT

public:
    struct Progress {
        qsizetype done = 0;
        qsizetype total = 0;
    };
    // `bar` makes the progress bar for a fraction; empty: none.
    ProgressLine(Progress progress, std::function<QWidget*(double fraction, int width)> bar = {},
                 QWidget* parent = nullptr);

    // Draws newer numbers in place.
    void setProgress(Progress progress);
    const Progress& progress() const { return m_progress; }
    QLabel* countLabel() const { return m_count; }
    // Whether it draws anything: at least one task.
    bool draws() const { return m_progress.total >= 1; }

private:
    void draw();

    std::function<QWidget*(double fraction, int width)> m_bar;
    Progress m_progress;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_barView = nullptr;
    QLabel* m_count = nullptr;
};

}  // namespace quorlen
