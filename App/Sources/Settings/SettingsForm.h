#pragma once

#include "Settings/SettingsTab.h"

#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace quorlen {

class PaneCard;
class SettingsGroup;

// A settings pane's body: the pane's card first, then its groups of rows (and any free lines of
// text), top to bottom, with the room the window's margins and outlines need.
class SettingsForm : public QWidget {
    Q_OBJECT
public:
    explicit SettingsForm(SettingsTab tab, QWidget* parent = nullptr);

    PaneCard* card() const { return m_card; }
    SettingsGroup* addGroup(const QString& title, std::optional<QString> explain = std::nullopt);
    // Adds something that is not a group (a note, a button line) after what is there.
    void addWidget(QWidget* widget);

private:
    QVBoxLayout* m_column;
    PaneCard* m_card;
};

}  // namespace quorlen
