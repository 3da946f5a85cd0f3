#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;

namespace quorlen {

class Tween;

// A card that comes into a list by fading in: within the list spring, or, when the desktop
// asks for reduced motion, over its own 0.2 s ease-out. The lists are built again on many
// changes; a card whose key is still on screen when its new view is made (the same question,
// drawn again, or made just after the view it replaces went) does not fade a second time.
// A card that leaves fades out the same way (`CardLeave`): the place that drew it, made again
// without it while its view is still there, draws `leaving(key)` instead.
class CardFade final : public QWidget {
    Q_OBJECT

public:
    // Takes `content`. `key` names the card among the lists ("placement" and a section id …).
    CardFade(const QString& key, QWidget* content, QWidget* parent = nullptr);
    ~CardFade() override;

    // For a card's place made without the card: the card under `key` leaving from there, when
    // its view is still there or its leave runs; null otherwise.
    static QWidget* leaving(const QString& key);
    // Ends every fade, in or out, at once.
    static void finishAll();

    QWidget* content() const { return m_content; }
    // Whether this view fades in (its key was not on screen when it was made).
    bool fresh() const { return m_fresh; }
    // Its opacity now: 0 to 1 while it fades, 1 after.
    double opacity() const;
    bool fading() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setOpacity(double opacity);

    QString m_key;
    QWidget* m_content;
    bool m_fresh;
    bool m_started = false;
    QGraphicsOpacityEffect* m_effect = nullptr;
    std::unique_ptr<Tween> m_tween;
};

}  // namespace quorlen
