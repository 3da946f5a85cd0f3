/*
 * Builds a hint's list of page links, short at first and whole on demand. The constructor keeps
 * the pages and the callback, then calls rebuild(), which asks shown() how many rows to make and
 * whether a link to the rest is due. That link leads to showAll(), which sets m_showsAll and
 * rebuilds, so the list goes from short to whole once and not back. One body widget hangs in the
 * outer layout at a time, and each rebuild replaces it.
 */
#include "Preview/HintPages.h"

#include "Cards/LinkButton.h"
#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// One page: its path in the monospaced face, cut in the middle so the folder's start and the
// file's name stay, underlined under the pointer.
class PageLink final : public Clickable {
public:
    PageLink(const HugoReport::Page& page, std::function<void()> action, QWidget* parent)
        : Clickable(parent), m_path(page.path)
    {
        // The tooltip and the accessible name carry the whole path and the line, because the
        // painted path may be cut.
        setToolTip(HintPages::tooltip(page));
        setAccessibleName(HintPages::tooltip(page));
        setCursor(Qt::PointingHandCursor);
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPointSizeF(Typeface::sized(11).pointSizeF());
        setFont(mono);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, std::move(action));
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(font());
        // int() drops the fraction of the width, so one pixel is added back: a path 80.6 wide asks
        // for 81 and isn't elided at its own preferred size.
        return QSize(int(metrics.horizontalAdvance(m_path)) + 1, int(metrics.height()) + 2);
    }
    // A minimum width of 0 lets a narrow column squeeze the link below its path's length;
    // paintEvent() then elides to the width it got.
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFontMetricsF metrics(font());
        const QString shown = metrics.elidedText(m_path, Qt::ElideMiddle, width());
        const QColor sage = chromeColor(*this, Palette::Name::sage);
        painter.setPen(sage);
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (hovering()) {
            QColor under = sage;
            under.setAlphaF(0.5);
            // The text is centred on the height, so the underline is measured from the middle: at
            // height 16 and ascent 10 it lies at 8 + 5 + 1.5 = 14.5.
            const qreal y = height() / 2.0 + metrics.ascent() / 2.0 + 1.5;
            painter.setPen(QPen(under, 1));
            painter.drawLine(QPointF(0, y), QPointF(metrics.horizontalAdvance(shown), y));
        }
    }
    void hoverChanged() override { update(); }

private:
    QString m_path;
};

}  // namespace

HintPages::Shown HintPages::shown(int count, bool showsAll)
{
    // With a cut of 5, a count of 5 shows all and no title, and 8 gives 5 pages and "and 3 more".
    // With showsAll set, 8 gives 8.
    if (showsAll || count <= cut) return {count, QString()};
    return {cut, u"and "_s + QString::number(count - cut) + u" more"_s};
}

QString HintPages::tooltip(const HugoReport::Page& page)
{
    return u"Open "_s + page.path + u" at line "_s + QString::number(page.line);
}

HintPages::HintPages(std::vector<HugoReport::Page> pages,
                     std::function<void(const HugoReport::Page&)> open, QWidget* parent)
    : QWidget(parent), m_pages(std::move(pages)), m_open(std::move(open))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void HintPages::showAll()
{
    if (m_showsAll) return;
    m_showsAll = true;
    rebuild();
}

void HintPages::rebuild()
{
    // Deleting the body takes its links with it and removes it from the layout. On the first call
    // it is null, and the delete does nothing.
    delete m_body;
    const Shown now = shown(int(m_pages.size()), m_showsAll);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(2, 13));
    for (int i = 0; i < now.pages; ++i) {
        // The page is copied into each link's closure along with the callback, so a link doesn't
        // point into m_pages.
        const HugoReport::Page page = m_pages[size_t(i)];
        column->addWidget(new PageLink(
            page,
            [open = m_open, page] {
                if (open) open(page);
            },
            list));
    }
    if (!now.more.isEmpty())
        column->addWidget(new LinkButton(
                              now.more, u"Show every page"_s, false,
                              [this] {
                                  // Queued, because rebuild() deletes the body that holds this
                                  // very link; a direct call would destroy the link while its own
                                  // action is still running.
                                  QMetaObject::invokeMethod(this, &HintPages::showAll,
                                                            Qt::QueuedConnection);
                              },
                              list),
                          0, Qt::AlignLeft);
    if (m_showsAll) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(list);
        scroll->setMaximumHeight(Metrics::scaled(140, 13));
        m_body = scroll;
    } else {
        list->setParent(this);
        m_body = list;
    }
    layout()->addWidget(m_body);
    // Shown by hand, since showAll() can rebuild while the parent is already on screen.
    m_body->show();
}

}  // namespace quorlen
