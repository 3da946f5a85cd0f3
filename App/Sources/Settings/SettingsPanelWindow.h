#pragma once

#include <QWidget>

#include <functional>

class QSettings;

namespace quorlen {

// The settings window itself: Ctrl+Z undoes the library's last change while no text field has
// the keyboard (a field keeps its own undo), Ctrl+W hides the window, Ctrl+F goes to the
// search, Ctrl+[ and Ctrl+] (and Alt+Left and Alt+Right) go back and forward. Other
// combinations, Ctrl+Shift+Z and Ctrl+Alt+W among them, and Escape are left alone. The frame
// is kept in the settings file under "Settings" on every move and resize.
class SettingsPanelWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* frameKey = "Settings";

    explicit SettingsPanelWindow(QSettings& settings, QWidget* parent = nullptr);

    std::function<void()> undo = [] {};
    std::function<void()> back = [] {};
    std::function<void()> forward = [] {};
    std::function<void()> search = [] {};

    // Puts the window at its saved frame; false when none was saved.
    bool restoreFrame();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The action of a key press, or none when the window does not take it.
    std::function<void()> action(const QKeyEvent& key) const;
    void saveFrame();

    QSettings& m_settings;
    bool m_restoring = false;
};

}  // namespace quorlen
