#pragma once

#include "Panel/Clickable.h"

#include <functional>

namespace quorlen {

// A small glyph button of a section heading: the glyph as text in a 24-point square that takes
// clicks over its whole area, dim until the pointer is over it.
class HeadingGlyph : public Clickable {
public:
    static constexpr int kSide = 24;

    HeadingGlyph(const QString& glyph, const QString& help, std::function<void()> action,
                 QWidget* parent = nullptr);

    // The arrow that opens a heading's source file: "→", with "Open " and the path as its help.
    static HeadingGlyph* openArrow(const QString& path, std::function<void()> open,
                                   QWidget* parent = nullptr);

    QSize sizeHint() const override { return QSize(kSide, kSide); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quorlen
