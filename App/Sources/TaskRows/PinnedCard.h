#pragma once

#include <QWidget>

namespace quorlen {

// Draws its content unchanged; the Tasks page wraps the project card in it.
class PinnedCard final : public QWidget {
    Q_OBJECT

public:
    // Takes `content` as its child.
    explicit PinnedCard(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }

private:
    QWidget* m_content;
};

}  // namespace quorlen
