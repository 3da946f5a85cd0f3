#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace quorlen {

// The small add and remove buttons under an editable list; remove waits until something can
// be removed.
class PlusMinus final : public QWidget {
    Q_OBJECT
public:
    PlusMinus(std::function<void()> add, std::function<void()> remove, QWidget* parent = nullptr);

    void setCanRemove(bool can);
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }

private:
    QToolButton* m_add;
    QToolButton* m_remove;
};

}  // namespace quorlen
