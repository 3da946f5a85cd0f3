#include "Posts/PostRowHeader.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Posts/PostMark.h"
#include "Posts/PostRowChip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Written at the standard body size and scaled where used (`Metrics`).
constexpr int kPadY = 5;
constexpr int kPadX = 4;
constexpr int kMarkGap = 8;
constexpr int kChipGap = 6;
constexpr int kLineGap = 1;
constexpr int kRadius = 7;

int textLeft()
{
    return Metrics::scaled(kPadX) + PostMark::kFrame + Metrics::scaled(kMarkGap);
}

ChipRenderer renderer(Look look)
{
    ChipRenderer made;
    QColor found = Palette::sage(look);
    found.setAlphaF(0.32f);
    made.underline = Palette::sage(look);
    made.found = found;
    return made;
}

// Takes the second click of a double click wherever it lands. The first click opens the post's
// page, which may replace the list, and with it the row, before the second click comes; the
// catcher outlives the row for the double-click interval, so the file still opens.
class DoubleClickCatcher final : public QObject {
public:
    // Lives with the window the click was in, so it never outlives the panel.
    DoubleClickCatcher(QWidget* window, const QPointF& at, std::function<void()> edit)
        : QObject(window), m_at(at), m_edit(std::move(edit))
    {
        m_since.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

    // The one catcher waiting now, replaced by each new click.
    static void wait(QWidget* window, const QPointF& at, std::function<void()> edit)
    {
        static QPointer<DoubleClickCatcher> waiting;
        delete waiting.data();
        waiting = new DoubleClickCatcher(window, at, std::move(edit));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonPress)
            return QObject::eventFilter(watched, event);
        const bool inTime = m_since.elapsed() <= QApplication::doubleClickInterval();
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool near =
            (mouse->globalPosition() - m_at).manhattanLength() <= QApplication::startDragDistance();
        if (type == QEvent::MouseButtonDblClick && inTime && near && !m_done &&
            mouse->button() == Qt::LeftButton) {
            // One edit per double click, though the event may be seen again on its way to the
            // widget's parents.
            m_done = true;
            if (m_edit) m_edit();
            deleteLater();
            return true;
        }
        if (!inTime || !near) deleteLater();
        return QObject::eventFilter(watched, event);
    }

private:
    QPointF m_at;
    std::function<void()> m_edit;
    QElapsedTimer m_since;
    bool m_done = false;
};

}  // namespace

PostRowHeader::PostRowHeader(Shown shown, Actions actions, QWidget* parent)
    : Clickable(parent, Form::view), m_shown(std::move(shown)), m_actions(std::move(actions))
{
    setObjectName(u"postRowHeader"_s);
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(u"Opens the post"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    makeChips();
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_actions.open) m_actions.open();
    });
    name();
}

QString PostRowHeader::meta(const Post& post, const FriendlyDate& dates, const QDateTime& now,
                            bool withYear)
{
    if (!post.date) return post.section.value_or(QString());
    const QString date = dates.string(*post.date, now, withYear);
    if (!post.section) return date;
    return *post.section + u" ("_s + date + u')';
}

QString PostRowHeader::stateWord(bool draft, bool live)
{
    if (draft && live) return u"Live draft"_s;
    return draft ? u"Draft"_s : u"Published"_s;
}

QString PostRowHeader::openText(int open)
{
    return u"☐ "_s + QString::number(open);
}

QString PostRowHeader::openLabel(int open)
{
    return QString::number(open) + u" open "_s + (open == 1 ? u"task"_s : u"tasks"_s);
}

void PostRowHeader::setLive(bool live)
{
    if (m_shown.live == live) return;
    m_shown.live = live && m_shown.post.isDraft;
    name();
    update();
}

void PostRowHeader::setCounts(int open, bool focus)
{
    if (m_shown.open == open && m_shown.focus == focus) return;
    m_shown.open = open;
    m_shown.focus = focus;
    delete m_openChip;
    delete m_focusChip;
    m_openChip = m_focusChip = nullptr;
    makeChips();
    m_laying.width = -1;
    updateGeometry();
    placeChips();
    update();
}

void PostRowHeader::makeChips()
{
    // A published post never shows its open tasks.
    if (m_shown.post.isDraft && m_shown.open > 0) {
        m_openChip = new PostRowChip(openText(m_shown.open), Palette::Name::dim,
                                     Palette::Name::overlay, 1, this);
        m_openChip->setObjectName(u"openTasksChip"_s);
        m_openChip->setAccessibleName(openLabel(m_shown.open));
        m_openChip->show();
    }
    if (m_shown.focus) {
        m_focusChip =
            new PostRowChip(u"focus"_s, Palette::Name::leaf, Palette::Name::leaf, 0.14, this);
        m_focusChip->setObjectName(u"focusChip"_s);
        m_focusChip->show();
    }
}

void PostRowHeader::name()
{
    setAccessibleName(stateWord(m_shown.post.isDraft, m_shown.live) + u": "_s + m_shown.post.title);
}

QString PostRowHeader::secondLine() const
{
    if (m_shown.post.note) return *m_shown.post.note;
    return m_shown.meta;
}

ComposedText PostRowHeader::titleText(Look look) const
{
    return ComposedText::marking(m_shown.post.title, m_shown.search,
                                 Typeface::sized(13, QFont::Medium), Palette::text(look));
}

std::optional<ComposedText> PostRowHeader::secondText(Look look) const
{
    if (m_shown.post.note)
        return ComposedText::marking(*m_shown.post.note, m_shown.search, Typeface::sized(12),
                                     Palette::dim(look));
    if (m_shown.meta.isEmpty()) return std::nullopt;
    return ComposedText::marking(m_shown.meta, m_shown.search, Typeface::sized(11),
                                 Palette::faint(look));
}

const PostRowHeader::Laying& PostRowHeader::laid(int width) const
{
    if (m_laying.width == width) return m_laying;
    const Look look = Look::of(palette(), false);
    Laying made;
    made.width = width;
    const int left = textLeft();
    const int textWidth = std::max(40, width - left - Metrics::scaled(kPadX));
    int chips = 0;
    for (const PostRowChip* chip : {m_openChip, m_focusChip})
        if (chip) chips += Metrics::scaled(kChipGap) + chip->sizeHint().width();
    const int top = Metrics::scaled(kPadY);
    made.title = ChipRenderer::lay(titleText(look), std::max(20, textWidth - chips));
    made.titleAt = QPointF(left, top);
    qreal bottom = top + made.title.size.height();
    if (const auto second = secondText(look)) {
        made.second = ChipRenderer::lay(*second, textWidth, m_shown.post.note ? 2 : 1);
        made.secondAt = QPointF(left, bottom + Metrics::scaled(kLineGap));
        bottom = made.secondAt.y() + made.second->size.height();
    }
    const qreal mark = top + Metrics::scaledF(2) + PostMark::kSize;
    made.height = int(std::ceil(std::max(bottom, mark))) + Metrics::scaled(kPadY);
    m_laying = std::move(made);
    return m_laying;
}

int PostRowHeader::heightForWidth(int width) const
{
    return laid(width).height;
}

QSize PostRowHeader::sizeHint() const
{
    const int width = std::max(this->width(), 240);
    return {width, heightForWidth(width)};
}

QSize PostRowHeader::minimumSizeHint() const
{
    return {textLeft() + 60, heightForWidth(std::max(width(), textLeft() + 60))};
}

void PostRowHeader::resizeEvent(QResizeEvent* event)
{
    Clickable::resizeEvent(event);
    placeChips();
}

void PostRowHeader::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        m_laying.width = -1;
        updateGeometry();
        placeChips();
    }
    Clickable::changeEvent(event);
}

void PostRowHeader::placeChips()
{
    const Laying& laying = laid(width());
    const QTextLayout& layout = *laying.title.layout;
    const qreal baseline =
        laying.titleAt.y() + (layout.lineCount() > 0 ? layout.lineAt(0).ascent() : 0);
    qreal x = laying.titleAt.x() + laying.title.size.width();
    for (PostRowChip* chip : {m_openChip, m_focusChip}) {
        if (!chip) continue;
        x += Metrics::scaled(kChipGap);
        const QSize size = chip->sizeHint();
        chip->setGeometry(int(std::round(x)), int(std::round(baseline)) - chip->baseline(),
                          size.width(), size.height());
        x += size.width();
    }
}

void PostRowHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    if (hovering()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::scaledF(kRadius), Metrics::scaledF(kRadius));
        painter.fillPath(back, Palette::overlay(look));
    }
    const Laying& laying = laid(width());
    PostMark::draw(painter, QPointF(Metrics::scaled(kPadX), Metrics::scaled(kPadY)),
                   m_shown.post.isDraft, m_shown.live, look);
    const ChipRenderer paint = renderer(look);
    paint.draw(painter, laying.titleAt, laying.title, titleText(look));
    if (laying.second) {
        if (const auto second = secondText(look))
            paint.draw(painter, laying.secondAt, *laying.second, *second);
    }
}

void PostRowHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A click that opens the post waits for its second click from here on.
    if (event->button() == Qt::LeftButton && hitButton(event->position().toPoint()) && isDown())
        DoubleClickCatcher::wait(window(), event->globalPosition(), m_actions.edit);
    Clickable::mouseReleaseEvent(event);
}

void PostRowHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the pair has opened the post already; the catcher it left has edited
    // it. A double click that comes without a click before it edits at once.
    event->accept();
    if (event->button() == Qt::LeftButton && m_actions.edit) m_actions.edit();
}

void PostRowHeader::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    if (!m_actions.menu) return;
    // From the keyboard the menu opens at the title, not wherever the pointer rests.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : mapToGlobal(laid(width()).titleAt.toPoint() + QPoint(0, height() / 2));
    m_actions.menu(at);
}

void PostRowHeader::keyPressEvent(QKeyEvent* event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if ((menuKey || shiftF10) && !event->isAutoRepeat()) {
        event->accept();
        if (m_actions.menu)
            m_actions.menu(mapToGlobal(laid(width()).titleAt.toPoint() + QPoint(0, height() / 2)));
        return;
    }
    Clickable::keyPressEvent(event);
}

}  // namespace quorlen
