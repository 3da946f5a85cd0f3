/*
 * Shows live scan counts beside a spinner, a card of rotating tips and a link to the tips page.
 * Two independent timer chains drive it: poll() refreshes the counts and moves the spinner, turn()
 * changes the tip, and each arms its own next run. Both start in the constructor, after the
 * widgets they touch have been made. The counts are read from the library at each poll, and the
 * library and the timer source must outlive the widget.
 */
#include "Welcome/ScanTips.h"

#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Settings/SymbolMark.h"
#include "Welcome/CountState.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomePanel.h"
#include "Welcome/WelcomeType.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

// A small ring with a gap that moves on at every poll.
class ScanTips::Spinner final : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }
    void step()
    {
        // An eighth of a circle per step, so at one poll every 250 ms a full round takes 8 steps,
        // or two seconds.
        m_angle = (m_angle + 45) % 360;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(chromeColor(*this, Palette::Name::dim), 1.6);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // drawArc() takes sixteenths of a degree and counts anticlockwise, so the negative start
        // makes the ring turn clockwise. The span of 270 degrees leaves a gap of 90.
        painter.drawArc(QRectF(2, 2, 10, 10), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

namespace {

// The symbol in its tinted square, as the tip card leads with it.
class TipMark final : public QWidget {
public:
    explicit TipMark(QWidget* parent) : QWidget(parent)
    {
        const int side = WelcomeType::frame(30);
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor amber = chromeColor(*this, Palette::Name::amber);
        QColor tint = amber;
        // Scales the colour's own alpha instead of replacing it, so an amber that is already
        // translucent gets fainter still.
        tint.setAlphaF(tint.alphaF() * 0.16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 7, 7);
        const double symbol = WelcomeType::frame(16);
        // The symbol is centred by halving what is left over: a symbol of 16 in a square of 30
        // starts 7 in from the left and the top.
        SymbolMark::draw(
            painter, u"lightbulb"_s,
            QRectF(QPointF(width() - symbol, height() - symbol) / 2, QSizeF(symbol, symbol)),
            amber);
    }
};

}  // namespace

ScanTips::ScanTips(Library& library, TimerSource& timers, QWidget* parent)
    : QWidget(parent),
      m_library(library),
      m_timers(timers),
      m_spinner(new Spinner(this)),
      m_counts(new WelcomeLabel(QString(), {12, QFont::Normal, Palette::Name::dim}, this)),
      m_card(new WelcomePanel(WelcomePanel::Kind::tip, this)),
      m_tips(new QStackedLayout)
{
    setObjectName(u"scanTips"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* counts = new QHBoxLayout;
    counts->setContentsMargins(0, 8, 0, 8);
    counts->setSpacing(8);
    counts->addStretch(1);
    counts->addWidget(m_spinner);
    m_counts->setObjectName(u"counts"_s);
    counts->addWidget(m_counts);
    counts->addStretch(1);
    column->addLayout(counts);

    // m_card is declared as a plain QWidget but made as a WelcomePanel in the initialiser list, so
    // the cast holds as long as that line does.
    auto* card = static_cast<WelcomePanel*>(m_card);
    card->setObjectName(u"tipCard"_s);
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new TipMark(card), 0, Qt::AlignVCenter);
    auto* stack = new QWidget(card);
    // m_tips was made without a parent; from here on the stack widget owns it.
    stack->setLayout(m_tips);
    // One page per tip, in the order of tips(), so m_tip serves as the index into both. The
    // stacked layout takes its size from its largest page, which keeps the card steady as the tips
    // turn.
    for (const QString& tip : CountState::tips()) {
        auto* text = new WelcomeLabel(QString(), {14, QFont::Normal, Palette::Name::text}, stack);
        text->setTextFormat(Qt::RichText);
        text->setText(html(tip));
        m_tips->addWidget(text);
    }
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(stack, 1);
    card->column().addLayout(row);
    column->addWidget(card);

    auto* more = new QLabel(this);
    more->setObjectName(u"moreTips"_s);
    const QString host = tipsPage().host();
    more->setToolTip(u"Open the tips page on "_s + host);
    more->setTextFormat(Qt::RichText);
    QFont medium = more->font();
    medium.setPointSizeF(WelcomeType::text(12));
    medium.setWeight(QFont::Medium);
    more->setFont(medium);
    more->setText(u"<a style=\"color:%1; text-decoration:none\" href=\"%2\">More tips</a>"_s.arg(
        chromeColor(*this, Palette::Name::sage).name(), tipsPage().toString()));
    more->setAccessibleName(u"More tips"_s);
    more->setAlignment(Qt::AlignRight);
    // The label does not open links by itself, so the click is passed on to the desktop's browser
    // here.
    connect(more, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    column->addSpacing(-6);
    column->addWidget(more);

    m_tips->setCurrentIndex(0);
    m_card->setAccessibleName(u"Tip: "_s + CountState::tips().front());
    // Called directly so that the counts are there from the start; it also arms the first poll.
    // The first tip, in contrast, stays up for a full period before turn() runs.
    poll();
    m_turn = m_timers.after(std::chrono::seconds(CountState::tipSeconds), [this] { turn(); });
}

ScanTips::~ScanTips() = default;

QUrl ScanTips::tipsPage()
{
    return QUrl(u"https://quorlen.app/help/tips/"_s);
}

// Escaping comes before the tags are put in; the other way round, the tags themselves would show
// as text. For example, `a<b` in backticks becomes <code>a&lt;b</code>. A backtick without a
// partner stays as it is.
QString ScanTips::html(const QString& markdown)
{
    static const QRegularExpression code(u"`([^`]*)`"_s);
    QString escaped = markdown.toHtmlEscaped();
    escaped.replace(code, u"<code>\\1</code>"_s);
    return escaped;
}

// While the library has no scan progress, the text is made from default counts.
QString ScanTips::countsText() const
{
    const ScanProgress* progress = m_library.progress();
    return CountState::reading(progress ? progress->current() : ScanProgress::Counts{});
}

void ScanTips::poll()
{
    m_counts->setFullText(countsText());
    m_spinner->step();
    m_poll = m_timers.after(250ms, [this] { poll(); });
}

// Wraps round after the last tip: with five tips, index 4 is followed by 0. The list must hold at
// least one tip, for the remainder here and for front() in the constructor. The card's accessible
// name changes along with the page.
void ScanTips::turn()
{
    m_tip = (m_tip + 1) % int(CountState::tips().size());
    m_tips->setCurrentIndex(m_tip);
    m_card->setAccessibleName(u"Tip: "_s + CountState::tips().at(m_tip));
    m_turn = m_timers.after(std::chrono::seconds(CountState::tipSeconds), [this] { turn(); });
}

}  // namespace quorlen
