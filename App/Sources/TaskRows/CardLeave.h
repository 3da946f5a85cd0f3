#pragma once

#include "TimerSource.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <memory>

class QWidget;

namespace quorlen {

class Tween;

// A card leaving a list: drawn where it stood, as it looked when it left, while it fades out.
// With motion allowed it fades within the list spring and its room closes with it; when the
// desktop asks for reduced motion it keeps its room and fades over its own 0.2 s ease-out, then
// goes. The lists are built again while that runs, so the leave lives here, by the card's key,
// and every view made for the card's place while it runs draws it.
class CardLeave final : public QObject {
    Q_OBJECT

public:
    // A view of the leave under `key` for the card's place: the leave running there, or a new
    // one that starts from how `card` (the card's view that is going) looks now. Null when
    // nothing leaves there. The leave's frames start when a view of it first comes on screen.
    static QWidget* view(const QString& key, QWidget* card);
    static CardLeave* find(const QString& key);
    // The card is back: its leave ends at once.
    static void drop(const QString& key);
    // Ends every leave at once: nothing stays drawn.
    static void finishAll();

    ~CardLeave() override;

    bool started() const { return bool(m_tween); }
    // 1 as it starts to leave, 0 when it has gone.
    double opacity() const { return m_opacity; }
    // The room it takes, as a share of its height.
    double room() const { return m_room; }
    int height() const { return m_picture.isNull() ? 0 : m_height; }
    const QPixmap& picture() const { return m_picture; }

signals:
    void changed();
    void ended();

private:
    friend class LeavingCard;

    CardLeave(QString key, QPixmap picture, int height, TimerSource& timers);
    // Starts the frames on the timer source of the view that came on screen.
    void start(const QWidget& shown);
    void end();

    QString m_key;
    QPixmap m_picture;
    int m_height;
    double m_opacity = 1;
    double m_room = 1;
    bool m_ended = false;
    std::unique_ptr<Tween> m_tween;
    // A leave whose view never comes on screen is dropped, so it never shows later.
    std::unique_ptr<TimerSource::Pending> m_unseen;
};

}  // namespace quorlen
