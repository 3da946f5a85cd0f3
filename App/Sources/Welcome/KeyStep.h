#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;

namespace quorlen {

class Preferences;
class WelcomeFlow;

// The welcome's last step: how the app shows itself (the menu-bar icon, the Dock and app
// switcher, opening at login), then Open Quorlen, which ends the welcome with the panel.
class KeyStep final : public QWidget {
    Q_OBJECT
public:
    KeyStep(WelcomeFlow& flow, Preferences& preferences, std::function<void()> finish,
            QWidget* parent = nullptr);

    QPushButton* defaultButton() const { return m_open; }
    // The icon choices offered now, by title.
    QStringList iconChoices() const;

private:
    void showIcon();

    Preferences& m_preferences;
    QButtonGroup* m_icons;
    QPushButton* m_open;
};

}  // namespace quorlen
