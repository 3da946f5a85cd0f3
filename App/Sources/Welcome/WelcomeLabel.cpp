/*
 * Shows text in the welcome's scale and palette colours, cut to the width when it may not wrap.
 * The whole text stays in m_full while QLabel holds what is shown, so each resize can cut afresh
 * from the original. Palette and parent changes lead back to recolour, which sets the colour
 * again.
 */
#include "Welcome/WelcomeLabel.h"

#include "Cards/SuggestionText.h"
#include "Panel/ChromeLook.h"
#include "Welcome/WelcomeType.h"

#include <QEvent>
#include <QFontDatabase>

namespace quorlen {

WelcomeLabel::WelcomeLabel(const QString& text, Style style, QWidget* parent)
    : QLabel(parent), m_style(style), m_full(text)
{
    QFont font = style.mono ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : this->font();
    font.setPointSizeF(WelcomeType::text(style.points));
    font.setWeight(style.weight);
    setFont(font);
    setTextFormat(Qt::PlainText);
    setWordWrap(style.wrap);
    // Ignoring the width hint, together with the zero minimum width below, lets a layout squeeze
    // the line; otherwise a long path would hold the window wide.
    if (!style.wrap) setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(text);
    recolour();
}

void WelcomeLabel::setFullText(const QString& text)
{
    m_full = text;
    // An earlier setStrongText may have left the format rich, which would stop elide from cutting.
    setTextFormat(Qt::PlainText);
    setText(text);
    if (!m_style.wrap) elide();
}

void WelcomeLabel::setStrongText(const QString& markdown)
{
    m_full = markdown;
    QFont bold = font();
    bold.setWeight(QFont::DemiBold);
    setTextFormat(Qt::RichText);
    setText(SuggestionText::html(markdown, chromeColor(*this, m_style.colour), bold));
}

QSize WelcomeLabel::minimumSizeHint() const
{
    if (m_style.wrap) return QLabel::minimumSizeHint();
    return {0, QLabel::minimumSizeHint().height()};
}

void WelcomeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange) recolour();
}

void WelcomeLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (!m_style.wrap) elide();
}

void WelcomeLabel::recolour()
{
    // setPalette sends a PaletteChange that comes back here through changeEvent; the flag ends
    // that loop at once.
    if (m_recolouring) return;
    m_recolouring = true;
    QColor colour = chromeColor(*this, m_style.colour);
    // The style's opacity multiplies the colour's own: 0.8 with an opacity of 0.5 gives 0.4.
    colour.setAlphaF(colour.alphaF() * m_style.opacity);
    QPalette palette = this->palette();
    if (palette.color(QPalette::WindowText) != colour) {
        palette.setColor(QPalette::WindowText, colour);
        palette.setColor(QPalette::Text, colour);
        setPalette(palette);
    }
    m_recolouring = false;
}

void WelcomeLabel::elide()
{
    // Rich text is left alone, since m_full then holds the markdown and putting it back would show
    // its marks.
    if (textFormat() != Qt::PlainText) return;
    const QString shown = fontMetrics().elidedText(m_full, Qt::ElideMiddle, std::max(0, width()));
    // Setting an unchanged text would only ask for another layout pass, and this runs on every
    // resize.
    if (shown != text()) setText(shown);
}

}  // namespace quorlen
