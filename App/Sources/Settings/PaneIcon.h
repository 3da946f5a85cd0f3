#pragma once

#include "Panel/Palette.h"
#include "Settings/SettingsTab.h"

#include <QWidget>

namespace quorlen {

// The small coloured square that stands for a pane in the sidebar, on its card and beside a
// search result: the pane's symbol on a rounded box of its colour (white on a pale box when
// selected). `size` is given at a body size of 13.
class PaneIcon final : public QWidget {
    Q_OBJECT
public:
    PaneIcon(SettingsTab tab, double size, QWidget* parent = nullptr);

    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    // The pane's symbol name and colour.
    static QString symbol(SettingsTab tab);
    static Palette::Name colour(SettingsTab tab);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SettingsTab m_tab;
    bool m_selected = false;
};

}  // namespace quorlen
