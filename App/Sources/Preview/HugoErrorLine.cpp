/*
 * Shows a failure as one clickable line and runs the popover that holds its details. A click goes
 * to toggle(), which looks at m_popover to open or close; open() fills a new popover with a
 * HugoErrorDetails whose callbacks lead to the posts controller, the panel state or back to this
 * line. When the popover hides, its hideEvent() calls popoverGone(), which forgets it and, if
 * m_adding was set, hands the line to the controller as a task. The flag therefore has to be set
 * before the popover is closed.
 */
#include "Preview/HugoErrorLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Preview/HugoErrorDetails.h"
#include "Preview/PreviewStyled.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The popover: a window of its own that closes on a click outside it or Escape, and says when
// it went, whichever way.
class Popover final : public QWidget {
public:
    // The anchor is both the owner and the widget the background colour is looked up on; Qt::Popup
    // still makes this a window of its own.
    Popover(QWidget* anchor, std::function<void()> gone)
        : QWidget(anchor, Qt::Popup), m_gone(std::move(gone))
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(u"errorPopover"_s);
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, chromeColor(*anchor, Palette::Name::raised));
        setPalette(colours);
        setAccessibleName(u"Error details"_s);
    }

protected:
    void hideEvent(QHideEvent* event) override
    {
        QWidget::hideEvent(event);
        // The callback is taken out before it runs, so a further hide event finds it empty and the
        // end is told once.
        if (auto gone = std::exchange(m_gone, {})) gone();
        // Hiding alone doesn't bring WA_DeleteOnClose into play; close() does, and the popover is
        // then deleted from the event loop.
        close();
    }

private:
    std::function<void()> m_gone;
};

}  // namespace

HugoErrorLine::HugoErrorLine(const HugoReport& report, const HugoSite& site, PostsController& posts,
                             PanelState* state, QWidget* parent)
    : Clickable(parent, Form::view), m_report(report), m_site(site), m_posts(posts), m_state(state)
{
    setObjectName(u"hugoErrorLine"_s);
    setCursor(Qt::PointingHandCursor);
    setToolTip(report.plainLine());
    setAccessibleName(report.plainLine() + u". Details"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::scaled(6, 13));
    m_line = new QLabel(this);
    m_line->setTextFormat(Qt::RichText);
    m_line->setText(PreviewStyled::html(report.line()));
    m_line->setFont(Typeface::sized(12));
    // Both labels let the mouse through, so clicks and hovering over them reach the button
    // beneath.
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_line->setMinimumWidth(0);
    // The text's own width is ignored, so a long error can't widen the panel; the label takes what
    // "Details" leaves over.
    m_line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette dim = m_line->palette();
    dim.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_line->setPalette(dim);
    row->addWidget(m_line, 1);
    m_details = new QLabel(u"Details"_s, this);
    m_details->setFont(Typeface::sized(12));
    m_details->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette sage = m_details->palette();
    sage.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::sage));
    m_details->setPalette(sage);
    row->addWidget(m_details, 0, Qt::AlignBaseline);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &HugoErrorLine::toggle);
}

HugoErrorLine::~HugoErrorLine()
{
    if (m_popover) {
        // The flag is dropped first, so a popover that goes with its line adds no task. Deleting
        // it here, not later as a child, happens while this line's members still exist.
        m_adding = false;
        delete m_popover;
    }
}

void HugoErrorLine::hoverChanged()
{
    QFont font = m_details->font();
    font.setUnderline(hovering());
    m_details->setFont(font);
}

HugoErrorDetails* HugoErrorLine::details() const
{
    return m_popover ? m_popover->findChild<HugoErrorDetails*>() : nullptr;
}

void HugoErrorLine::toggle()
{
    if (m_popover)
        close();
    else
        open();
}

void HugoErrorLine::close()
{
    if (m_popover) m_popover->hide();
}

void HugoErrorLine::open()
{
    // The callbacks hold guarded pointers, so one that runs after the line, the controller or the
    // panel state is gone does nothing.
    QPointer<HugoErrorLine> self(this);
    auto* popover = new Popover(this, [self] {
        if (self) self->popoverGone();
    });
    HugoErrorDetails::Actions actions;
    actions.close = [self] {
        if (self) self->close();
    };
    actions.addTask = [self] {
        if (!self) return;
        // Set before close(), because hiding the popover runs popoverGone() at once and that reads
        // the flag.
        self->m_adding = true;
        self->close();
    };
    QPointer<PostsController> posts(&m_posts);
    // The site's name is copied into the closure, as the site and its ref are below, so these
    // actions need nothing from the line once it has closed the popover.
    actions.showLog = [posts, name = m_site.name] {
        if (posts) posts->preview().showLog(name);
    };
    actions.showSettings = [state = m_state, ref = m_site.ref] {
        if (state) state->showSiteSettings(ref);
    };
    actions.openPage = [posts, site = m_site](const HugoReport::Page& page) {
        if (posts) posts->openReportPage(site, page);
    };
    actions.openURL = [posts](const QUrl& url) {
        if (posts) posts->openLink(url);
    };
    auto* layout = new QVBoxLayout(popover);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new HugoErrorDetails(m_report, std::move(actions), false, popover));
    popover->adjustSize();
    // Under the line, kept on its screen.
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the popover within the screen's width: with a right edge at 1439 and a width of
        // 320, a line starting at 1300 puts it at 1119. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp requires, when the popover is wider than
        // the screen.
        at.setX(std::clamp(at.x(), room.left(),
                           std::max(room.left(), room.right() - popover->width())));
        // With no room below, the popover goes above the line, but no higher than the top of the
        // usable screen.
        if (at.y() + popover->height() > room.bottom())
            at.setY(std::max(room.top(), mapToGlobal(QPoint(0, 0)).y() - popover->height()));
    }
    popover->move(at);
    m_popover = popover;
    popover->show();
}

void HugoErrorLine::popoverGone()
{
    m_popover = nullptr;
    // Reads and clears the flag in one step, so the next popover starts without it.
    if (!std::exchange(m_adding, false)) return;
    m_posts.setErrorTask(m_site, m_report.plainLine());
}

}  // namespace quorlen
