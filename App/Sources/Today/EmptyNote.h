#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorlen {

class QuietButton;

// The small note that stands in for an empty list or block, with an optional link-like action
// under it.
class EmptyNote final : public QWidget {
    Q_OBJECT

public:
    struct Action {
        QString title;
        std::function<void()> run;
    };

    EmptyNote(const QString& text, std::optional<Action> action, QWidget* parent = nullptr);

    QString text() const;
    // The action's button; none without an action.
    QuietButton* actionButton() const { return m_button; }

private:
    QLabel* m_text = nullptr;
    QuietButton* m_button = nullptr;
};

}  // namespace quorlen
