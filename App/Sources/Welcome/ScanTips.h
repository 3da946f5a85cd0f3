#pragma once

#include "TimerSource.h"

#include <QWidget>

#include <memory>

class QLabel;
class QStackedLayout;

namespace quorlen {

class Library;
class WelcomeLabel;

// What the count step shows while the folders are read: the live counts (polled four times a
// second, for the engine writes them on its own thread), one tip at a time turning every six
// seconds, and a link to more tips. Each time it is made it starts again at the first tip.
class ScanTips final : public QWidget {
    Q_OBJECT
public:
    ScanTips(Library& library, TimerSource& timers, QWidget* parent = nullptr);
    ~ScanTips() override;

    int tip() const { return m_tip; }
    QString countsText() const;
    static QUrl tipsPage();
    // A tip's inline Markdown as rich text: backticked parts in the monospaced face.
    static QString html(const QString& markdown);

private:
    class Spinner;
    void poll();
    void turn();

    Library& m_library;
    TimerSource& m_timers;
    Spinner* m_spinner;
    WelcomeLabel* m_counts;
    QWidget* m_card;
    QStackedLayout* m_tips;
    int m_tip = 0;
    std::unique_ptr<TimerSource::Pending> m_poll;
    std::unique_ptr<TimerSource::Pending> m_turn;
};

}  // namespace quorlen
