#pragma once

#include "Model/FriendlyDate.h"
#include "Projects/ProjectNews.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace quorlen {

class Clickable;
class QuietButton;

// The project card's top line while a project has news: "Since <last look>" with the counts of
// what was done, what is new and which flags are new, a fold listing them, and "Hide", which
// marks all of it as seen.
class SinceLine final : public QWidget {
    Q_OBJECT

public:
    struct Intents {
        // Opens an item's file at its line (counted from 1).
        std::function<void(const IndexedItem& item, qsizetype line)> open;
        // The user marked the news as seen.
        std::function<void()> hide;
    };

    SinceLine(ProjectNews news, FriendlyDate dates, QDateTime now, Intents intents,
              QWidget* parent = nullptr);

    // "Since 10 March · 2 done · 1 new · 1 flag", or "Since 10 March · files changed".
    static QString summary(const QDateTime& since, const QDateTime& now, qsizetype done,
                           qsizetype fresh, qsizetype flags, const FriendlyDate& dates);
    // The rows a list of `total` shows: all of them, or the first three of four or more.
    static qsizetype shown(qsizetype total, bool showsAll);
    // "1 more": the button under a cut list; empty when nothing is cut.
    static QString more(qsizetype total, bool showsAll);

    bool hasList() const;
    bool open() const { return m_open; }
    bool showsAll() const { return m_showsAll; }
    QString summaryText() const;
    Clickable* header() const { return m_header; }
    QuietButton* hideButton() const { return m_hide; }
    // The rows listed now, and the "more" button (none when nothing is cut).
    std::vector<Clickable*> itemRows() const;
    QuietButton* moreButton() const { return m_more; }

    void toggle();
    void showAll();

private:
    void fill();

    ProjectNews m_news;
    FriendlyDate m_dates;
    QDateTime m_now;
    Intents m_intents;
    bool m_open = false;
    bool m_showsAll = false;
    Clickable* m_header = nullptr;
    QLabel* m_summary = nullptr;
    QuietButton* m_hide = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listColumn = nullptr;
    QuietButton* m_more = nullptr;
};

}  // namespace quorlen
