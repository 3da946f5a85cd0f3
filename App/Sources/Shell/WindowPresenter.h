#pragma once

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorlen {

class Clock;

// Makes one of the app's own windows (About, welcome) once, and shows, toggles and closes it.
// A transient window closes when the user clicks elsewhere; a toggle within 0.4 s of that
// closing does nothing, so a click on the control that toggles it closes it for good.
class WindowPresenter {
public:
    WindowPresenter(QString title, std::function<QWidget*()> content, bool transient,
                    const Clock& clock);
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    void toggle();
    // Brings the window forward whenever it last closed.
    void show();
    // The window once made; kept after closing.
    QWidget* window() const { return m_window.get(); }
    QDateTime closedAt() const { return m_closedAt; }

private:
    void makeWindow();

    QString m_title;
    std::function<QWidget*()> m_content;
    bool m_transient;
    const Clock& m_clock;
    std::unique_ptr<QWidget> m_window;
    QDateTime m_closedAt;
};

}  // namespace quorlen
