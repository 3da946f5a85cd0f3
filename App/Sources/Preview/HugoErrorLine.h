#pragma once

#include "Panel/Clickable.h"
#include "Sites/HugoReport.h"
#include "Sites/HugoSite.h"

#include <QPointer>

class QLabel;

namespace quorlen {

class HugoErrorDetails;
class PanelState;
class PostsController;

// One line naming a failure, with "Details": a click opens the whole report in a popover under
// the line, a second click closes it. "Add as Task" in the popover first closes it; the card
// that makes the task opens only once the popover is gone. A popover closed any other way
// adds nothing.
class HugoErrorLine final : public Clickable {
    Q_OBJECT

public:
    HugoErrorLine(const HugoReport& report, const HugoSite& site, PostsController& posts,
                  PanelState* state, QWidget* parent = nullptr);
    ~HugoErrorLine() override;

    bool isOpen() const { return m_popover != nullptr; }
    QWidget* popover() const { return m_popover; }
    HugoErrorDetails* details() const;
    QLabel* lineLabel() const { return m_line; }
    void close();

protected:
    void hoverChanged() override;

private:
    void toggle();
    void open();
    void popoverGone();

    HugoReport m_report;
    HugoSite m_site;
    PostsController& m_posts;
    QPointer<PanelState> m_state;
    QLabel* m_line = nullptr;
    QLabel* m_details = nullptr;
    QPointer<QWidget> m_popover;
    bool m_adding = false;
};

}  // namespace quorlen
