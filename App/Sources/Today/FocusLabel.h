#pragma once

#include <QLabel>

namespace quorlen {

// The small "FOCUS" caption that heads the focus card, the prompt and the offer. It only
// decorates its card, so screen readers skip it.
class FocusLabel final : public QLabel {
    Q_OBJECT

public:
    explicit FocusLabel(QWidget* parent = nullptr);
};

}  // namespace quorlen
