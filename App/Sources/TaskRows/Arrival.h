#pragma once

#include <QWidget>

#include <functional>
#include <memory>

namespace quorlen {

class ArrivalTint;
class Reveal;
class Tween;

// How a row that has just arrived in a list shows it: with motion allowed it opens out from
// nothing under the list spring when it comes on screen, its frames on the panel's timer
// source; with reduced motion it is drawn whole and flashes the arrival tint. A row that did
// not arrive is drawn unchanged.
class Arrival final : public QWidget {
public:
    // `opens` and the first fraction are the row's to give: it opens when it arrived and
    // motion is allowed, from 0, else it stands at 1. `reduceMotion` is asked again when the
    // content comes on screen.
    Arrival(QWidget* content, bool arrived, bool opens, std::function<bool()> reduceMotion,
            QWidget* parent = nullptr);
    ~Arrival() override;

    bool arrived() const { return m_arrived; }
    bool opens() const { return m_opens; }
    QWidget* content() const { return m_content; }
    // Set only when the row opens.
    Reveal* reveal() const { return m_reveal; }
    // The opening under way; null before it comes on screen, without motion, and once open.
    Tween* opening() const;
    // Set only when the row does not open.
    ArrivalTint* tint() const { return m_tint; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* shownChild() const;

    QWidget* m_content;
    bool m_arrived;
    bool m_opens;
    std::function<bool()> m_reduceMotion;
    Reveal* m_reveal = nullptr;
    ArrivalTint* m_tint = nullptr;
    std::unique_ptr<Tween> m_opening;
    bool m_opened = false;
};

}  // namespace quorlen
