#pragma once

#include "Settings/SettingsTab.h"

#include <QAbstractButton>

class QGraphicsOpacityEffect;
class QLabel;

namespace quorlen {

class PaneIcon;
class SettingsNav;

// One pane's row in the settings sidebar: its icon and title, on the accent while the pane is
// current and no search runs, dimmed while a search finds nothing of the pane. A click opens
// the pane (ending any search).
class PaneRow final : public QAbstractButton {
    Q_OBJECT
public:
    PaneRow(SettingsTab tab, SettingsNav& nav, QWidget* parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    bool selected() const { return m_selected; }
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    SettingsTab m_tab;
    SettingsNav& m_nav;
    PaneIcon* m_icon;
    QLabel* m_title;
    QGraphicsOpacityEffect* m_fade;
    bool m_selected = false;
};

}  // namespace quorlen
