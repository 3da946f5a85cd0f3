#pragma once

#include "Settings/SettingsTab.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace quorlen {

// The card that opens every pane: its icon, its title and its one sentence with a "Learn
// more…" link to its help page; a given detail replaces the sentence and the link, on one
// line cut in the middle.
class PaneCard final : public QWidget {
    Q_OBJECT
public:
    PaneCard(SettingsTab tab, std::optional<QString> title = std::nullopt,
             std::optional<QString> detail = std::nullopt, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    // The card's text as rich text: the blurb and its link, or the detail.
    static QString text(SettingsTab tab, const std::optional<QString>& detail, const QColor& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::optional<QString> m_detail;
    QLabel* m_text;
};

}  // namespace quorlen
