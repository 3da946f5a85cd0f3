#pragma once

#include "Cards/Choice.h"
#include "Panel/Palette.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;

namespace quorlen {

// The head line of Today's stale, snoozed and new blocks: a title (a link when `open` is
// given), an optional short reason after it, and the block's actions at the end.
class StaleBlockHead final : public QWidget {
    Q_OBJECT

public:
    StaleBlockHead(const QString& title, const std::optional<QString>& why,
                   std::vector<Choice> actions, const std::optional<QString>& symbol,
                   Palette::Name tint, std::function<void()> open, QWidget* parent = nullptr);

    // The title as a link; none without `open`.
    QAbstractButton* titleLink() const { return m_link; }
    QLabel* titleLabel() const { return m_title; }
    const std::vector<QAbstractButton*>& actionButtons() const { return m_actions; }

private:
    QAbstractButton* m_link = nullptr;
    QLabel* m_title = nullptr;
    std::vector<QAbstractButton*> m_actions;
};

}  // namespace quorlen
