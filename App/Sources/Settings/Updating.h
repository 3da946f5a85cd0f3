#pragma once

#include <QWidget>

class QLabel;

namespace quorlen {

// The busy label of a folder whose ignore list is being written: a small turning mark and
// "Updating…".
class Updating final : public QWidget {
    Q_OBJECT
public:
    explicit Updating(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }

private:
    QLabel* m_label;
};

}  // namespace quorlen
