#pragma once

#include "Clipboard/PreviewText.h"
#include "Panel/Palette.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace quorlen {

// The box on an open copy tile that shows the copy's text as "Copy" will put it out: the result
// of its transforms, or, after a click, the text as it was copied. It grows with its text up to
// half the panel's height and scrolls beyond that. A bar on its leading edge tells which text
// shows (the accent for the result, faint for the original); a click on the text outside a link
// runs `toggle`, which the tile uses to switch between the two. The tile may give the preview
// new values from inside `toggle`, but must not delete it there (`deleteLater` is safe).
class Preview final : public QWidget {
    Q_OBJECT

public:
    Preview(QString text, bool original, bool mono, std::function<void()> toggle,
            PreviewText::Open open, QWidget* parent = nullptr);

    // Shows new values, keeping the text view (and its hover state, when nothing it draws
    // changed).
    void set(QString text, bool original, bool mono, std::function<void()> toggle);

    bool original() const { return m_original; }
    bool mono() const { return m_mono; }
    // Whether the text is taller than the box, which then scrolls and shows where it is.
    bool scrolls() const;
    // The colour of the leading bar.
    Palette::Name barTone() const;
    // The monospaced font at 12/13 of the body size, or the body font.
    static QFont font(bool mono);
    // "Show the result" over the original, "Show the original" over the result.
    static QString help(bool original);

    PreviewText* textView() const { return m_text; }
    QScrollArea* scroller() const { return m_scroller; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The box's height for a width: the text's, no more than half the panel's height.
    int boxHeight(int width) const;
    // The thumb of the scroll indicator on the trailing edge, while the text scrolls.
    std::optional<QRectF> indicator() const;
    void arrange();
    // Follows the window the preview is in, whose height sets the cap.
    void watchWindow();

    bool m_original;
    bool m_mono;
    std::function<void()> m_toggle;
    PreviewText* m_text;
    QScrollArea* m_scroller;
    QPointer<QWidget> m_window;
};

}  // namespace quorlen
