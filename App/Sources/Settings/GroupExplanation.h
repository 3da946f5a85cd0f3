#pragma once

#include <QLabel>

namespace quorlen {

// The explaining text under a group's heading: small, secondary, wrapped onto as many lines as
// it needs and shown exactly as written.
class GroupExplanation final : public QLabel {
    Q_OBJECT
public:
    explicit GroupExplanation(const QString& text, QWidget* parent = nullptr);
};

}  // namespace quorlen
