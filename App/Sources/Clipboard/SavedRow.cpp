/*
 * Draws one saved section as a clickable row: its title over a detail line that reads "Copied"
 * while the copied state is on. A click runs the callback given to the constructor; the row does
 * not mark itself, but waits for setCopied(). The text and colour of the detail both follow
 * m_copied, so they are changed together.
 */
#include "Clipboard/SavedRow.h"

#include "Clipboard/AgentMap.h"
#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Only the text colour is replaced in the label's own palette; its other colours stay.
void colour(QLabel* label, QColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

SavedRow::SavedRow(ReferenceFile::Item item, bool copied, std::function<void()> copy,
                   QWidget* parent)
    : Clickable(parent, Form::view),
      m_item(std::move(item)),
      m_copied(copied),
      m_title(new QLabel(m_item.title, this)),
      m_detail(new QLabel(copied ? u"Copied"_s : detail(m_item.text), this))
{
    setObjectName(u"savedRow"_s);
    setAccessibleName(m_item.title);
    setToolTip(u"Copy"_s);
    m_title->setFont(Typeface::sized(13));
    m_detail->setFont(Typeface::sized(11));
    // Plain text on both labels, so saved text that holds tags is shown as written and not
    // rendered.
    m_detail->setTextFormat(Qt::PlainText);
    m_title->setTextFormat(Qt::PlainText);
    // The labels cover much of the row; letting the mouse through them leaves hover and clicks to
    // the row itself.
    for (QLabel* label : {m_title, m_detail}) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 5, 4, 5);
    column->setSpacing(3);
    column->addWidget(m_title);
    column->addWidget(m_detail);
    connect(this, &QAbstractButton::clicked, this, [copy = std::move(copy)] {
        if (copy) copy();
    });
    recolour();
}

// An agent map is tried first, as its summary says more than its first line. Otherwise blank lines
// are skipped: "\n  \nfoo" gives "foo". The line keeps its own indentation, and text with only
// blank lines gives an empty detail.
QString SavedRow::detail(const QString& text)
{
    if (const auto map = AgentMap::parse(text)) return map->summary();
    for (const QString& line : text.split(u'\n')) {
        if (!line.trimmed().isEmpty()) return line;
    }
    return QString();
}

void SavedRow::setCopied(bool copied)
{
    // The card calls this on every row at each change, so a row whose state is the same does no
    // work.
    if (copied == m_copied) return;
    m_copied = copied;
    m_detail->setText(copied ? u"Copied"_s : detail(m_item.text));
    recolour();
}

void SavedRow::paintEvent(QPaintEvent* event)
{
    // Painted before the base class, so the highlight lies beneath whatever that draws.
    if (hovering()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
    Clickable::paintEvent(event);
}

void SavedRow::changeEvent(QEvent* event)
{
    Clickable::changeEvent(event);
    // The labels carry colours set by hand, which do not follow a new theme by themselves, so they
    // are worked out again here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Recolouring changes the labels' palettes, not this row's.
        static bool recolouring = false;
        if (recolouring) return;
        recolouring = true;
        recolour();
        recolouring = false;
    }
}

void SavedRow::recolour()
{
    colour(m_title, chromeColor(*this, Palette::Name::text));
    colour(m_detail, chromeColor(*this, m_copied ? Palette::Name::moss : Palette::Name::faint));
}

}  // namespace quorlen
