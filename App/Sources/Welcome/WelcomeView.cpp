/*
 * Builds the welcome column and swaps its one step widget whenever the flow reports a change.
 * Showing a step replaces the old widget together with the function that finds its default button,
 * then starts the fade, hands over the keyboard and queues a fit of the window. Return and the
 * public accessor both go through that stored function, so it must belong to the current step.
 * Fitting and the first focus wait for a later turn of the event loop.
 */
#include "Welcome/WelcomeView.h"

#include "Panel/AppMarkImage.h"
#include "Panel/ChromeLook.h"
#include "Panel/Tween.h"
#include "Welcome/CountStep.h"
#include "Welcome/DefaultsStep.h"
#include "Welcome/FoldersStep.h"
#include "Welcome/KeyStep.h"
#include "Welcome/StepDots.h"
#include "Welcome/WelcomeFlow.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomeType.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
// The app's fade of content coming in: ease-out, 0.2 s.
constexpr std::chrono::milliseconds kFade{200};
}  // namespace

namespace {

constexpr int columnWidth = 540;

// The corner's close cross, dim, in a 24-point square.
class CloseCross final : public QToolButton {
public:
    explicit CloseCross(QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
        setToolTip(u"Close (Esc)"_s);
        setAccessibleName(u"Close"_s);
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(chromeColor(*this, underMouse() ? Palette::Name::text : Palette::Name::dim), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(8, 8), QPointF(16, 16));
        painter.drawLine(QPointF(16, 8), QPointF(8, 16));
    }
};

}  // namespace

// Dots and mark go into the column first, so a step added later lands below them. The step shown
// at the end gets neither fade nor focus here, as the view has not been on screen yet.
WelcomeView::WelcomeView(Parts parts, QWidget* parent)
    : QWidget(parent),
      m_parts(std::move(parts)),
      m_column(new QVBoxLayout(this)),
      m_dots(new StepDots(this)),
      m_close(new CloseCross(this))
{
    setObjectName(u"welcome"_s);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    QFont body = font();
    body.setPointSizeF(WelcomeType::text(14));
    setFont(body);
    m_column->setContentsMargins(24, 24, 24, 20);
    m_column->setSpacing(14);
    m_column->addWidget(m_dots);
    auto* mark = new AppMarkImage(this);
    mark->setFixedSize(48, 48);
    m_column->addWidget(mark, 0, Qt::AlignHCenter);
    connect(m_close, &QToolButton::clicked, this, [this] {
        if (m_parts.close) m_parts.close();
    });
    connect(&m_parts.flow, &WelcomeFlow::stepChanged, this, &WelcomeView::showStep);
    // The extra 48 is the column's left and right margins, 24 each: at a 13-point base, 540 + 48
    // gives 588. sizeHint repeats this sum, so the two must change together.
    const int width = WelcomeType::frame(columnWidth) + 48;
    setFixedWidth(width);
    showStep();
}

QSize WelcomeView::sizeHint() const
{
    const int width = WelcomeType::frame(columnWidth) + 48;
    return {width, m_column->heightForWidth(width)};
}

QPushButton* WelcomeView::defaultButton() const
{
    return m_default ? m_default() : nullptr;
}

void WelcomeView::showStep()
{
    // Deleted later, not at once: the flow can change from a click on a button inside this very
    // step, whose handlers are then still running.
    if (m_step) {
        m_column->removeWidget(m_step);
        m_step->hide();
        m_step->deleteLater();
    }
    WelcomeFlow& flow = m_parts.flow;
    m_dots->setStep(flow.step());
    switch (flow.step()) {
        case WelcomeFlow::Step::folders: {
            auto* step = new FoldersStep(flow, this);
            connect(step, &FoldersStep::resized, this, &WelcomeView::fit);
            // The bare pointer holds because the next showStep replaces this function before the
            // event loop deletes the step.
            m_default = [step] { return step->defaultButton(); };
            m_step = step;
            break;
        }
        case WelcomeFlow::Step::defaults: {
            auto* step = new DefaultsStep(flow, m_parts.library, m_parts.preferences, this);
            m_default = [step] { return step->defaultButton(); };
            m_step = step;
            break;
        }
        case WelcomeFlow::Step::count: {
            auto* step =
                new CountStep(CountStep::Parts{flow, m_parts.library, m_parts.preferences,
                                               m_parts.tour, m_parts.timers,
                                               [this] {
                                                   if (m_parts.showSettings)
                                                       m_parts.showSettings(SettingsTab::folders);
                                               }},
                              this);
            connect(step, &CountStep::resized, this, &WelcomeView::fit);
            m_default = [step] { return step->defaultButton(); };
            m_step = step;
            break;
        }
        case WelcomeFlow::Step::key: {
            auto* step = new KeyStep(flow, m_parts.preferences, m_parts.finish, this);
            m_default = [step] { return step->defaultButton(); };
            m_step = step;
            break;
        }
    }
    m_column->addWidget(m_step);
    m_step->show();
    fadeIn();
    if (isVisible()) focusStep();
    fit();
}

void WelcomeView::fadeIn()
{
    m_fadeIn.reset();
    // The first step is there as the window opens; later ones come in with the app's fade.
    if (m_parts.reduceMotion || !m_shownOnce) return;
    auto* effect = new QGraphicsOpacityEffect(m_step);
    effect->setOpacity(0);
    m_step->setGraphicsEffect(effect);
    // The step owns the effect and takes it along when it is deleted, so the callbacks hold a
    // guarded pointer that turns null instead of dangling.
    QPointer<QGraphicsOpacityEffect> fading(effect);
    m_fadeIn = std::make_unique<Tween>(
        m_parts.timers, kFade, Tween::easeOut(kFade),
        [fading](double value) {
            if (fading) fading->setOpacity(value);
        },
        [this, fading] {
            // Drawn through no effect once it stands.
            if (fading && m_step && m_step->graphicsEffect() == fading)
                m_step->setGraphicsEffect(nullptr);
        });
}

double WelcomeView::stepOpacity() const
{
    if (!m_step) return 1;
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(m_step->graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void WelcomeView::focusStep()
{
    if (!m_step) return;
    if (QPushButton* button = defaultButton(); button && button->isEnabled()) {
        button->setFocus();
        return;
    }
    // isVisibleTo asks about visibility within this view, so it also works before the window
    // itself is shown. Testing the TabFocus bit accepts StrongFocus (11 & 1 = 1) and passes over
    // ClickFocus (2 & 1 = 0).
    for (QWidget* child : m_step->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus && child->isEnabled() && child->isVisibleTo(this)) {
            child->setFocus();
            return;
        }
}

// Defined here, where Tween is a complete type: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
WelcomeView::~WelcomeView() = default;

void WelcomeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Steps that come after this fade in, unless motion is reduced.
    m_shownOnce = true;
    QTimer::singleShot(0, this, &WelcomeView::focusStep);
}

QJsonObject WelcomeView::describe() const
{
    QJsonObject out;
    out.insert(u"step"_s, WelcomeFlow::toRaw(m_parts.flow.step()));
    QJsonObject lines;
    // Labels without an object name are left out, and two shown labels with the same name leave
    // one entry, the later one's text.
    for (const WelcomeLabel* label : findChildren<WelcomeLabel*>())
        if (!label->objectName().isEmpty() && label->isVisibleTo(this))
            lines.insert(label->objectName(), label->fullText());
    out.insert(u"lines"_s, lines);
    QJsonArray buttons;
    for (const QAbstractButton* button : findChildren<QAbstractButton*>()) {
        // The corner cross has a tooltip and an accessible name but no text, so this leaves it
        // out.
        if (!button->isVisibleTo(this) || button->text().isEmpty()) continue;
        const QPoint centre = button->mapToGlobal(button->rect().center());
        buttons.append(QJsonObject{{u"title"_s, button->text()},
                                   {u"enabled"_s, button->isEnabled()},
                                   {u"x"_s, centre.x()},
                                   {u"y"_s, centre.y()}});
    }
    out.insert(u"buttons"_s, buttons);
    return out;
}

void WelcomeView::fit()
{
    // Several calls in one turn share a single queued fit. The flag is cleared first inside it, so
    // a call made while fitting queues a new one.
    if (m_fitting) return;
    m_fitting = true;
    // After the step's rows have been laid out, so their heights are known.
    QTimer::singleShot(0, this, [this] {
        m_fitting = false;
        const int height = m_column->heightForWidth(width());
        setFixedHeight(height);
        if (QWidget* top = window(); top != this) top->adjustSize();
        // A rebuilt step may have taken the control that had the keyboard with it.
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || !isAncestorOf(focused)) focusStep();
    });
}

void WelcomeView::keyPressEvent(QKeyEvent* event)
{
    // A plain Return is consumed even when the button is missing or disabled, so it does not
    // travel on to the parent.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        if (QPushButton* button = defaultButton(); button && button->isEnabled()) {
            button->click();
            return;
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cross is outside the layout, so it is placed by hand: at width 588 and its own 24, x is
    // 588 - 10 - 24 = 554. Raising it puts it above siblings created after it.
    m_close->move(width() - 10 - m_close->width(), 10);
    m_close->raise();
}

}  // namespace quorlen
