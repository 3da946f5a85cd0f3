#pragma once

#include "Panel/LaunchWait.h"
#include "Panel/PanelPages.h"
#include "Panel/PanelState.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class CatchingUpLine;
class FilterBar;
class Library;
class PanelHeader;
class PanelTopEdge;

// The panel's content from top to bottom: the header, the filter bar, the catching-up line
// and the page of the current tab, on the panel's rounded background with its outline. It
// chooses the page (the launch wait, a focus detail, the note of a missing scope, or the tab's
// page) and, while the library catches up, lays a translucent veil over the page that takes
// every click.
class PanelView final : public QWidget {
    Q_OBJECT

public:
    // What the view reads of the library.
    struct Status {
        std::function<bool()> catchingUp = [] { return false; };
        std::function<bool()> hasSnapshot = [] { return true; };
        std::function<int()> granted = [] { return 0; };
        LaunchWait::Source wait;

        static Status of(const Library& library);
    };

    PanelView(PanelState& state, Status status, PanelPages pages, const Clock& clock,
              TimerSource& timers, bool reduceMotion, QWidget* parent = nullptr);

    // Follows the library's changes of catching up, snapshot and granted folders, each in
    // turns of its own (see `statusArrived`).
    void watch(const Library& library);
    // Looks at the library again.
    void statusChanged();
    // Looks at the library again a turn later, after everything else that hears of the same
    // change; a page the change calls for is made hidden in that turn and takes the shown one's
    // place in the next, so no one turn of the interface holds the snapshot's adoption, the new
    // page and its first layout together. Until then the page shown stays as it was.
    void statusArrived();
    void setClipboardDot(bool dot);
    // Puts the app's notices between the catching-up line and the page, outside the veil, so
    // they can be read and answered at any time. `notices` is made with this view as parent.
    void setNotices(QWidget* notices);

    // The text that names the page: a new text makes a new page. The Today and Tasks tabs'
    // pages are kept, hidden, while another tab shows: back on the tab, the page named alike
    // shows again as it was left.
    static QString pageIdentity(const PanelState& state);

    PanelHeader* header() const { return m_header; }
    FilterBar* filterBar() const { return m_bar; }
    CatchingUpLine* catchingUpLine() const { return m_line; }
    QWidget* page() const { return m_page; }
    // The veil over the page while catching up; none otherwise.
    QWidget* veil() const { return m_veil; }
    // The handle over the 14 points above the header.
    PanelTopEdge* topEdge() const { return m_topEdge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void placePage();
    QString pageKey() const;
    QWidget* makePage();
    // Puts the shown page away: kept for its tab when it may be, else let go of.
    void putAwayPage();
    void dropKept(PanelState::Tab tab);
    // The page kept for `key`, taken out of the kept ones; null when none is.
    QWidget* keptPage(const QString& key);
    // Makes, hidden, the page the library's change calls for, then shows it a turn later.
    void prepareArrived();
    // The page made ahead for `key`, taken; null when none is (one made for another goes).
    QWidget* madePage(const QString& key);
    QPainterPath outline(double inset) const;

    PanelState& m_state;
    Status m_status;
    PanelPages m_pages;
    const Clock& m_clock;
    TimerSource& m_timers;
    bool m_reduceMotion;
    PanelHeader* m_header = nullptr;
    FilterBar* m_bar = nullptr;
    CatchingUpLine* m_line = nullptr;
    QWidget* m_slot = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_veil = nullptr;
    QWidget* m_stripe = nullptr;
    PanelTopEdge* m_topEdge = nullptr;
    QString m_pageKey;
    // Whether the page shown is kept when another shows, and the pages kept that way: one per
    // tab, under the key it was made for.
    struct Kept {
        PanelState::Tab tab;
        QString key;
        QPointer<QWidget> page;
    };
    std::optional<PanelState::Tab> m_keptTab;
    std::vector<Kept> m_kept;
    // A page made ahead, hidden, under the key it was made for; and whether a look at the
    // library is due.
    QString m_madeKey;
    QPointer<QWidget> m_made;
    bool m_arriving = false;
};

}  // namespace quorlen
