#pragma once

#include <QWidget>

#include <functional>

namespace quorlen {

// A row of a settings list that a click (or Space and Return with the keyboard) selects, drawn
// with the selection's tint while selected. What it shows is laid out by its subclass; a click
// on one of its own controls stays with that control.
class SelectableRow : public QWidget {
    Q_OBJECT

public:
    SelectableRow(const QString& name, bool selected, std::function<void()> pick,
                  QWidget* parent = nullptr);

    bool selected() const { return m_selected; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    std::function<void()> m_pick;
};

}  // namespace quorlen
