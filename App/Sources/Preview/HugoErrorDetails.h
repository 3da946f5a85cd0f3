#pragma once

#include "Sites/HugoReport.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QScrollArea;

namespace quorlen {

class Clickable;
class LinkButton;

// The body of a failure report: when and how it ended, its hints (with the command to copy and
// the pages they name), its problems, the full error text behind a fold, and the way on that
// fits the failure. In a card (a site's preview line) it is only that; in a popover it also has
// the report's title with a copy of the whole report, and "Add as Task" and "Show Log".
class HugoErrorDetails final : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        std::function<void()> close = [] {};
        std::function<void()> addTask = [] {};
        std::function<void()> showLog = [] {};
        std::function<void()> showSettings = [] {};
        std::function<void(const HugoReport::Page&)> openPage = [](const HugoReport::Page&) {};
        std::function<void(const QUrl&)> openURL = [](const QUrl&) {};
    };

    HugoErrorDetails(const HugoReport& report, Actions actions, bool inCard,
                     QWidget* parent = nullptr);

    bool fullShown() const { return m_full; }
    void setFullShown(bool shown);
    Clickable* fold() const { return m_fold; }
    LinkButton* nextStep() const { return m_next; }
    QScrollArea* fullBox() const { return m_fullBox; }
    // The short time the report's meta line and copy give for its date.
    static QString clock(const HugoReport& report);

private:
    HugoReport m_report;
    Actions m_actions;
    bool m_full = false;
    Clickable* m_fold = nullptr;
    LinkButton* m_next = nullptr;
    QScrollArea* m_fullBox = nullptr;
};

}  // namespace quorlen
