#pragma once

#include "Clipboard/ClipRow.h"
#include "Clipboard/WaitingRow.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class ClipboardViewModel;

// The list block of the Clipboard tab: a raised card holding the waiting row and the copies'
// tiles, with a divider before every tile but the first (and before the first under the waiting
// row). Tiles are made only for the lines near the part the scroll view shows (that part and one
// page below it), for the open copy and for the selected one; the other lines are measured from
// the model and drawn by no widget.
class ClipboardViewList final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPadding = 4;
    static constexpr int kDividerInset = 8;

    ClipboardViewList(ClipboardViewModel& model, ClipboardController& clipboard,
                      ClipRow::Context context, std::function<void()> read, QObject* keys = nullptr,
                      QWidget* parent = nullptr);

    // The part of the list the scroll view shows, in the list's own coordinates.
    void setVisibleRange(int top, int bottom);
    // A copy whose tile is kept made wherever it lies (the selected one); none for no copy.
    void keep(std::optional<QUuid> id);
    // Follows the model: tiles of copies still listed take their copy as it is now.
    void sync();

    ClipRow* tile(const QUuid& id) const;
    // The tiles made now, in list order.
    std::vector<ClipRow*> tiles() const;
    WaitingRow* waitingRow() const { return m_waitingRow; }
    // Where a line lies in the list.
    QRect rowRect(qsizetype row) const;
    // The dividers' rectangles, in list order.
    std::vector<QRectF> dividers() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Measure {
        int width = -1;
        int height = 0;
    };
    int rowHeight(qsizetype row, int width) const;
    // Places every line at the width, and gives the total height.
    int measure(int width, std::vector<int>* tops, std::vector<double>* dividers) const;
    void arrange();
    void realise();
    // Deletes the tiles whose copies are not in `kept` (and any already gone).
    void dropTilesOutside(const QSet<QUuid>& kept);

    ClipboardViewModel& m_model;
    ClipboardController& m_clipboard;
    ClipRow::Context m_context;
    std::function<void()> m_read;
    QObject* m_keys;  // sees the keys pressed on the tiles
    QPointer<WaitingRow> m_waitingRow;
    QHash<QUuid, QPointer<ClipRow>> m_tiles;
    mutable QHash<QUuid, Measure> m_measured;
    std::vector<int> m_tops;
    std::vector<double> m_dividers;
    std::optional<QUuid> m_kept;
    int m_top = 0;
    int m_bottom = 0;
    int m_height = 0;
    bool m_arranging = false;
};

}  // namespace quorlen
