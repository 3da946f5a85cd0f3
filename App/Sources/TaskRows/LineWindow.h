#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractScrollArea;
class QWidget;

namespace quorlen {

// Follows where a long column of lines lies in the view of the scroll area around it, so the
// column makes views only for the lines on screen and half a screen above and below them,
// and tells the column when that part moves: a scroll, the view resized, the column moved.
class LineWindow final : public QObject {
public:
    // The part of the column to draw, in its own coordinates.
    struct Span {
        int top = 0;
        int bottom = 0;
    };

    LineWindow(QWidget& column, std::function<void()> moved);
    ~LineWindow() override;

    // What the scroll area shows of the column, with half a screen above and below; none while
    // the column lies in no scroll area (it then draws every line).
    std::optional<Span> span();
    // What the scroll area shows of the column, without the half screens; none outside one.
    std::optional<Span> view();
    // How many lines off screen the column makes now, when it cannot make them all: none while
    // a scroll moves the window (the lines on screen are made at once, the key that scrolled
    // waits for nothing else), a few on each later turn until the window is whole.
    std::optional<qsizetype> offScreenBudget() const;
    // Asks the column to fit once more on a later turn, with the few lines' budget.
    void later();
    // Where the top of the scroll area's view lies in the column; none outside one.
    std::optional<int> viewTop();
    // Scrolls the view by `delta` points, down when positive.
    void scrollBy(int delta);
    // Scrolls the view the least that shows the column's [top, bottom), its top when it is
    // taller than the view; whether the view moved.
    bool reveal(int top, int bottom);
    // The lines [first, last) of a column whose line `i` spans [tops[i], tops[i + 1]) that
    // meet the span; `tops` holds every line's top and then the column's end.
    static std::pair<qsizetype, qsizetype> lines(const std::vector<int>& tops, Span span);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Hooks the nearest scroll area that holds the column, again when that changes.
    QAbstractScrollArea* follow();

    QWidget& m_column;
    std::function<void()> m_moved;
    // Held as objects: they may be on their way out when the column goes.
    QPointer<QObject> m_area;
    QPointer<QObject> m_viewport;
    QMetaObject::Connection m_scrolled;
    bool m_scrolling = false;
    bool m_catchingUp = false;
    QTimer* m_later = nullptr;
};

}  // namespace quorlen
