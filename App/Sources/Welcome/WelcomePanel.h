#pragma once

#include <QWidget>

class QVBoxLayout;

namespace quorlen {

// A painted box of the welcome window holding a column of rows: a card of settings (surface
// fill, edge line), the dashed folder box (faint, sage while something is dragged over it),
// the dashed tour offer, or the amber tip card.
class WelcomePanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { card, folderBox, offer, tip };

    explicit WelcomePanel(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QVBoxLayout& column() const { return *m_column; }
    // The folder box's highlight while a drag is over it.
    void setHighlighted(bool on);
    bool highlighted() const { return m_highlighted; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QVBoxLayout* m_column;
    bool m_highlighted = false;
};

}  // namespace quorlen
