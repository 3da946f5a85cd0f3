#include "Clipboard/Preview.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"
#include "Settings/SettingsType.h"
#include "TaskRows/PanelHeight.h"

#include <QEvent>
#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

constexpr qreal kRadius = 7;
constexpr qreal kBar = 2;
constexpr qreal kIndicatorWidth = 3;
constexpr qreal kIndicatorInset = 3;
constexpr qreal kIndicatorLeast = 18;
// A preview that was never given a width asks for one of a narrow tile.
constexpr int kNaturalWidth = 240;

}  // namespace

Preview::Preview(QString text, bool original, bool mono, std::function<void()> toggle,
                 PreviewText::Open open, QWidget* parent)
    : QWidget(parent),
      m_original(original),
      m_mono(mono),
      m_toggle(std::move(toggle)),
      m_text(new PreviewText(std::move(open))),
      m_scroller(new QScrollArea(this))
{
    setObjectName(QStringLiteral("preview"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_scroller->setObjectName(QStringLiteral("previewScroller"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    // The text wraps, so it never scrolls sideways; up and down the box draws a thin
    // indicator of its own over its edge instead of a bar that would narrow the text.
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setWidgetResizable(true);
    m_scroller->setAutoFillBackground(false);
    // The box's own fill shows through the scroller and the text.
    m_scroller->viewport()->setAutoFillBackground(false);
    m_scroller->setWidget(m_text);
    m_text->setAutoFillBackground(false);
    const QScrollBar* bar = m_scroller->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    set(std::move(text), original, mono, m_toggle);
}

void Preview::set(QString text, bool original, bool mono, std::function<void()> toggle)
{
    m_original = original;
    m_mono = mono;
    m_toggle = std::move(toggle);
    PreviewText::Value value;
    value.text = std::move(text);
    value.font = font(mono);
    value.colour = original ? Palette::Name::dim : Palette::Name::text;
    value.link = Palette::Name::sage;
    value.help = help(original);
    value.click = [this] {
        // The toggle may set new values, and a new toggle, while it runs.
        const std::function<void()> running = m_toggle;
        if (running) running();
    };
    m_text->setValue(std::move(value));
    updateGeometry();
    arrange();
    update();
}

bool Preview::scrolls() const
{
    return m_scroller->verticalScrollBar()->maximum() > 0;
}

std::optional<QRectF> Preview::indicator() const
{
    const QScrollBar* bar = m_scroller->verticalScrollBar();
    if (bar->maximum() <= 0) return std::nullopt;
    const qreal track = height() - 2 * kIndicatorInset;
    const qreal total = bar->maximum() + bar->pageStep();
    const qreal length = std::clamp(track * bar->pageStep() / total, kIndicatorLeast, track);
    const qreal top = kIndicatorInset + (track - length) * bar->value() / bar->maximum();
    return QRectF(width() - kIndicatorInset - kIndicatorWidth, top, kIndicatorWidth, length);
}

Palette::Name Preview::barTone() const
{
    return m_original ? Palette::Name::faint : Palette::Name::sage;
}

QFont Preview::font(bool mono)
{
    if (!mono) return Typeface::nsBody();
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(SettingsType::scaled(12));
    fixed.setWeight(QFont::Normal);
    return fixed;
}

QString Preview::help(bool original)
{
    return original ? QStringLiteral("Show the result") : QStringLiteral("Show the original");
}

int Preview::boxHeight(int width) const
{
    const int text = m_text->heightForWidth(std::max(1, width));
    const qreal cap = PanelHeight::of(this) / 2;
    return std::min(text, int(std::floor(cap)));
}

int Preview::heightForWidth(int width) const
{
    return boxHeight(width);
}

QSize Preview::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : kNaturalWidth;
    return {width, boxHeight(width)};
}

QSize Preview::minimumSizeHint() const
{
    return {PreviewText::insetX * 2 + 1, 0};
}

void Preview::arrange()
{
    m_scroller->setGeometry(rect());
}

bool Preview::event(QEvent* event)
{
    // A preview moved into a panel of another height takes that height's cap.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        updateGeometry();
    }
    return QWidget::event(event);
}

void Preview::watchWindow()
{
    QWidget* shownIn = window();
    if (shownIn == m_window || shownIn == this) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = shownIn;
    m_window->installEventFilter(this);
}

bool Preview::eventFilter(QObject* watched, QEvent* event)
{
    // The panel takes its new height as it is laid out after the window's resize; the layout
    // asks the preview's height once that is done.
    if (watched == m_window && event->type() == QEvent::Resize) updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void Preview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void Preview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = chromeLook(*this);
    const QRectF box(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::overlay(look));
    painter.drawRoundedRect(box, kRadius, kRadius);
    // The bar takes the box's rounded left corners and is square on its right.
    QPainterPath rounded;
    rounded.addRoundedRect(box, kRadius, kRadius);
    QPainterPath bar;
    bar.addRect(QRectF(box.left(), box.top(), kBar, box.height()));
    painter.setBrush(Palette::color(barTone(), look));
    painter.drawPath(rounded.intersected(bar));
    if (const std::optional<QRectF> thumb = indicator()) {
        painter.setBrush(Palette::faint(look));
        painter.drawRoundedRect(*thumb, kIndicatorWidth / 2, kIndicatorWidth / 2);
    }
}

}  // namespace quorlen
