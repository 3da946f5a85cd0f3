#pragma once

#include "Clipboard/ClipImage.h"

#include <QWidget>

namespace quorlen {

// The picture of a copied image across the whole width of an open copy: as high as the image's
// shape asks at that width, but never lower than 48 nor higher than 320, so a sliver of a
// banner stays visible and a tall page does not push everything else off the panel. The picture
// fits inside that box at its top leading corner, rounded and outlined.
class OpenThumbnail final : public QWidget {
public:
    static constexpr int kLowest = 48;
    static constexpr int kHighest = 320;

    explicit OpenThumbnail(ClipImage image, QWidget* parent = nullptr);

    // The height at a width for a picture of that size; the lowest before any width is known.
    static int heightFor(const QSize& picture, int width);
    // Where the picture is drawn inside a box of that size.
    static QRect pictureRect(const QSize& picture, const QSize& box);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ClipImage m_image;
};

}  // namespace quorlen
