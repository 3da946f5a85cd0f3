#pragma once

#include "Settings/SettingsTab.h"

#include <QJsonObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace quorlen {

class Library;
class Preferences;
class StepDots;
class Tween;
class TimerSource;
class Tour;
class WelcomeFlow;

// The welcome window's content: the step dots, the app's mark and the current step, with a
// close button in the corner. Return presses the step's default button while it is enabled.
class WelcomeView final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        WelcomeFlow& flow;
        Library& library;
        Preferences& preferences;
        Tour& tour;
        TimerSource& timers;
        std::function<void(SettingsTab)> showSettings;
        // Closes the welcome and shows the panel.
        std::function<void()> finish;
        // Closes the welcome.
        std::function<void()> close;
        // The desktop's reduce-motion setting: a new step then shows at once, without its fade.
        bool reduceMotion = false;
    };

    explicit WelcomeView(Parts parts, QWidget* parent = nullptr);

    ~WelcomeView() override;

    // The current step's widget.
    QWidget* step() const { return m_step; }
    // The current step's opacity: below 1 while it fades in.
    double stepOpacity() const;
    QPushButton* defaultButton() const;
    QSize sizeHint() const override;
    // What the window shows, for the running copy's status: the step, its title and lines, and
    // each shown button with its centre on the screen.
    QJsonObject describe() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showStep();
    // Fits the window to the step, whose height changes with what it shows.
    void fit();
    // Gives the keyboard to the step: its default button while enabled, else its first control.
    void focusStep();
    void fadeIn();

    Parts m_parts;
    QVBoxLayout* m_column;
    StepDots* m_dots;
    QToolButton* m_close;
    QPointer<QWidget> m_step;
    std::function<QPushButton*()> m_default;
    bool m_fitting = false;
    bool m_shownOnce = false;  // the first step has been on screen
    std::unique_ptr<Tween> m_fadeIn;
};

}  // namespace quorlen
