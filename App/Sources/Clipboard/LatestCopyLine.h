#pragma once

#include <QLabel>

namespace quorlen {

class ClipboardController;

// Today's line of the newest copy: its first line, or the summary of its image or files;
// hidden while the history is empty. A click asks for that copy to be opened.
class LatestCopyLine final : public QLabel {
    Q_OBJECT

public:
    LatestCopyLine(const ClipboardController& clipboard, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void update(const ClipboardController& clipboard);
};

}  // namespace quorlen
