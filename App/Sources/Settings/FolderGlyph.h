#pragma once

#include <QWidget>

namespace quorlen {

// The folder symbol of a folder row, with a small turned arrow at its corner for a folder
// reached through a symbolic link.
class FolderGlyph final : public QWidget {
    Q_OBJECT
public:
    explicit FolderGlyph(bool link, QWidget* parent = nullptr);

    bool link() const { return m_link; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_link;
};

}  // namespace quorlen
