#pragma once

#include "Settings/SettingsForm.h"

class QComboBox;
class QLabel;

namespace quorlen {

class Preferences;

// The Appearance pane: the theme, how the app shows outside its panel, and how dates read.
class AppearanceSettings final : public SettingsForm {
    Q_OBJECT
public:
    explicit AppearanceSettings(Preferences& preferences, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void addTheme();
    void addMenuBar();
    void addDates();
    // The icon choices and their caption for the current ways in to the panel.
    void showIcons();
    void showDates();

    Preferences& m_preferences;
    QComboBox* m_icons = nullptr;
    QLabel* m_iconCaption = nullptr;
    QComboBox* m_dates = nullptr;
};

}  // namespace quorlen
