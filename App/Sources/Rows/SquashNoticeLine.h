#pragma once

#include "Model/Clock.h"
#include "Rows/SquashNotices.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quorlen {

class QuietButton;

// The live notice of one kind of squash as one quiet line: a ring that empties as the notice's
// minute runs out, what was squashed, Undo and a close button. It shows nothing while its kind
// has no live notice; resting the pointer on it holds the countdown.
class SquashNoticeLine : public QWidget {
public:
    // The ring redraws four times a second.
    static constexpr int kRingMs = 250;

    SquashNoticeLine(SquashNotices::Kind kind, SquashNotices& notices, const Clock& clock,
                     QWidget* parent = nullptr);

    // The phrase after "Squashed ": "3 done tasks, 5 old copies, and a draft".
    static QString what(const SquashNotices::Notice& notice, SquashNotices::Kind kind);
    // Phrases joined as an English list, with the serial comma.
    static QString list(const QStringList& phrases);

    // The sentence shown now, empty while there is no live notice.
    QString sentence() const { return m_sentence; }
    // The part of the notice's life the ring shows as left.
    double left() const { return m_left; }
    QuietButton* undoButton() const { return m_undo; }
    QuietButton* dismissButton() const { return m_dismiss; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();
    void place();
    QRect ringRect() const;
    QRect textRect() const;
    QFont textFont() const;

    SquashNotices::Kind m_kind;
    SquashNotices& m_notices;
    const Clock& m_clock;
    QString m_sentence;
    double m_left = 0;
    QuietButton* m_undo;
    QuietButton* m_dismiss;
    QTimer m_ring{this};
};

}  // namespace quorlen
