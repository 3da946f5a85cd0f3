#pragma once

#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QScrollArea;
class QVBoxLayout;

namespace quorlen {

class Tween;

// Text that, when opened, is shown in full but no higher than a cap that follows the panel's
// height: it scrolls inside the cap, and its last 18 points fade out while more lies below.
// Closed, it draws its content unchanged. Scrolled past either end while it is taller than its
// cap, the text gives a little and springs back (not with reduced motion, and never when it all
// fits).
class CappedText final : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal fadeHeight = 18;

    // Takes `content` as its child.
    CappedText(bool open, QWidget* content, QWidget* parent = nullptr);
    ~CappedText() override;

    // The greater of 60 × b / 13 and half the panel's height less 96 × b / 13, for the body
    // text size b.
    static qreal cap(qreal panelHeight, qreal base);
    qreal cap() const;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    // The content's full height, as last measured.
    qreal measured() const { return m_height; }
    // Whether the visible bottom reaches the content's end (within 1 point).
    bool atEnd() const { return m_atEnd; }
    // Whether the bottom fades out now.
    bool fading() const;
    QScrollArea* scroller() const { return m_scroller; }
    // How far the text stands past its end now (down positive), and whether it is springing
    // back.
    qreal bounce() const { return m_bounce; }
    bool bouncing() const;
    // The farthest the text gives past an end.
    static constexpr qreal bounceReach = 36;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void arrange();
    void measure();
    void scrolled();
    void shapeFade();
    // A wheel turn past an end: the text gives, then springs back.
    void overscroll(qreal by);
    void placeBounce();

    QWidget* m_content;
    bool m_open;
    QVBoxLayout* m_layout;
    QScrollArea* m_scroller = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    qreal m_height = 0;
    bool m_atEnd = true;
    qreal m_bounce = 0;
    std::unique_ptr<Tween> m_springBack;
};

}  // namespace quorlen
