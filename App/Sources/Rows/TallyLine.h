#pragma once

#include "Panel/Tone.h"
#include "TaskList/TestTally.h"

#include <QWidget>

#include <functional>

namespace quorlen {

class QuietButton;

// The line between a test file's heading and its tests that sums up the current round: a thin
// bar of passed, failed and not yet run, the counts in words, and, once every test has run, a
// button that starts the next round.
class TallyLine : public QWidget {
public:
    TallyLine(TestTally tally, std::function<void()> onNewRound, QWidget* parent = nullptr);

    void setTally(TestTally tally);
    const TestTally& tally() const { return m_tally; }

    // "3 passed · 1 failed · 2 to run": the passed count always, the others when above 0.
    static QString words(const TestTally& tally);
    // Whether "New Round…" is offered: nothing is left to run and there is a round to start.
    bool offersNewRound() const;
    QuietButton* newRoundButton() const { return m_button; }

    // The bar's filled parts at a bar width: the passed (moss) and failed (terracotta) widths.
    struct Bar {
        qreal passed = 0;
        qreal failed = 0;
    };
    static Bar bar(const TestTally& tally, qreal width);
    QRect barRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    QFont wordsFont() const;

    TestTally m_tally;
    std::function<void()> m_onNewRound;
    QuietButton* m_button;
};

}  // namespace quorlen
