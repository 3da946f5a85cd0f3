#pragma once

#include "Welcome/CountState.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace quorlen {

class Library;
class Preferences;
class ScanTips;
class TimerSource;
class Tour;
class WelcomeFlow;

// The welcome's third step: while the chosen folders are read, the counts and the tips; once
// they are, what was found, the tour offer and the way on. It follows the library and the flow
// and keeps nothing of its own but the tips it shows while reading.
class CountStep final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        WelcomeFlow& flow;
        Library& library;
        Preferences& preferences;
        Tour& tour;
        TimerSource& timers;
        // Opens the settings window at its Folders pane, beside the welcome.
        std::function<void()> showFolders;
    };

    explicit CountStep(Parts parts, QWidget* parent = nullptr);

    // What the step shows now.
    CountState state() const;
    // The watched folder of a chosen one: the first whose cleaned path is the same.
    std::optional<QString> rootFor(const QUrl& url) const;
    // The button Return presses; none (or disabled) while reading.
    QPushButton* defaultButton() const { return m_default; }
    // A vault inside the folder lacks a plugin that opens notes at their line.
    bool needsPlugin(const QString& root) const;

signals:
    void resized();

private:
    void schedule();
    void rebuild();
    QWidget* foundList(const CountState& state);

    Parts m_parts;
    QVBoxLayout* m_column;
    QPointer<ScanTips> m_tips;
    QPointer<QPushButton> m_default;
    bool m_scheduled = false;
};

}  // namespace quorlen
