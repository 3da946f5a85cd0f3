#pragma once

#include <QWidget>

#include <vector>

class QLineEdit;

namespace quorlen {

class PaneRow;
class SettingsNav;

// The settings window's left column: the close light, the search field bound to the search
// text, a row per pane and, at the foot, the Advanced row.
class SettingsSidebar final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSidebar(SettingsNav& nav, QWidget* parent = nullptr);

    QLineEdit* searchField() const { return m_search; }
    const std::vector<PaneRow*>& rows() const { return m_rows; }
    // Gives the search field the keyboard.
    void focusSearch();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsNav& m_nav;
    QLineEdit* m_search;
    std::vector<PaneRow*> m_rows;
};

}  // namespace quorlen
