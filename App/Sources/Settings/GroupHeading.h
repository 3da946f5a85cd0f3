#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorlen {

// A group's bold heading above its rows, with its explanation under it when it has one.
class GroupHeading final : public QWidget {
    Q_OBJECT
public:
    GroupHeading(const QString& title, std::optional<QString> explain = std::nullopt,
                 QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    QLabel* explanation() const { return m_explain; }

private:
    QLabel* m_title;
    QLabel* m_explain = nullptr;
};

}  // namespace quorlen
