#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;

namespace quorlen {

class Preferences;
class WelcomeFlow;
class WelcomePanel;

// The welcome's last step: how the app shows itself (the menu-bar icon, the Dock and app
// switcher, opening at login), then Open Quorlen, which ends the welcome with the panel.
class KeyStep final : public QWidget {
    Q_OBJECT
public:
    KeyStep(WelcomeFlow& flow, Preferences& preferences, std::function<void()> finish,
            QWidget* parent = nullptr);

    QPushButton* defaultButton() const { return m_open; }
    // Offers Ctrl+Alt+Space while the panel has no shortcut.
    QPushButton* offerButton() const { return m_useOffered; }
    // The icon choices offered now, by title.
    QStringList iconChoices() const;

private:
    void showIcon();
    void addShortcutRow(WelcomePanel& card);

    Preferences& m_preferences;
    QButtonGroup* m_icons;
    QPushButton* m_open;
    QPushButton* m_useOffered = nullptr;
};

}  // namespace quorlen
