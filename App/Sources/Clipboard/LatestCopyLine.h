#pragma once

#include <QLabel>

namespace quorlen {

class ClipboardController;

// Today's line of the newest copy: its first line, or the summary of its image or files;
// hidden while the history is empty.
class LatestCopyLine final : public QLabel {
    Q_OBJECT

public:
    LatestCopyLine(const ClipboardController& clipboard, QWidget* parent = nullptr);

private:
    void update(const ClipboardController& clipboard);
};

}  // namespace quorlen
