/*
 * Builds a card of one sentence over a row of choices, in two forms picked by `denied`. When the
 * system asks each time, the user can put the card off or open the settings, and both mark it as
 * seen; when access is denied there is only the way to the settings. The card changes nothing
 * itself: the choices call the clipboard controller.
 */
#include "Clipboard/AccessCard.h"

#include "Cards/ChoiceRow.h"
#include "Cards/DashedCard.h"
#include "Cards/SuggestionText.h"
#include "Clipboard/ClipboardController.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

AccessCard::AccessCard(ClipboardController& clipboard, bool denied, QWidget* parent)
    : QWidget(parent), m_denied(denied)
{
    setObjectName(u"accessCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::scaled(12), Metrics::scaled(10), Metrics::scaled(12),
                               Metrics::scaled(10));
    column->setSpacing(Metrics::scaled(8));
    m_text = new QLabel(this);
    m_text->setObjectName(u"accessCardText"_s);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setFont(Typeface::sized(12));
    QPalette colours = m_text->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_text->setPalette(colours);
    // The bold runs get the same dim colour as the rest, so they stand out by weight alone.
    m_text->setText(SuggestionText::html(sentence(denied), chromeColor(*this, Palette::Name::dim),
                                         Typeface::sized(12, QFont::DemiBold)));
    QString spoken = sentence(denied);
    // The label holds rich text, so the plain sentence without its "**" marks is kept as the
    // accessible name, which text() returns too.
    m_text->setAccessibleName(spoken.remove(u"**"_s));
    column->addWidget(m_text);

    // The choices hold a guarded pointer that turns null when the controller is destroyed; a click
    // after that does nothing.
    QPointer<ClipboardController> held(&clipboard);
    const QString help = u"Open Paste from Other Apps in System Settings"_s;
    std::vector<Choice> choices;
    if (!denied) {
        Choice later;
        later.title = u"Not Now"_s;
        later.action = [held] {
            if (held) held->setAccessCardSeen(true);
        };
        choices.push_back(std::move(later));
    }
    Choice settings;
    settings.title = u"Open System Settings"_s;
    settings.help = help;
    settings.action = [held, denied] {
        if (!held) return;
        // Only the asking card is marked as seen. Opening the settings from the denied card leaves
        // that flag alone.
        if (!denied) held->setAccessCardSeen(true);
        held->openPasteSettings();
    };
    choices.push_back(std::move(settings));
    m_row = new ChoiceRow(std::move(choices), true, this);
    column->addWidget(m_row);
}

QString AccessCard::sentence(bool denied)
{
    if (denied)
        return u"**Quorlen is set to Deny in Paste from Other Apps,** so it can't list what you "
               u"copy."_s;
    return u"**macOS asks every time an app reads what you copy.** Allow, in Paste from Other "
           u"Apps, stops that for Quorlen."_s;
}

QString AccessCard::text() const
{
    return m_text->accessibleName();
}

void AccessCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor stroke = chromeColor(*this, Palette::Name::sage);
    stroke.setAlphaF(0.5f);
    // Drawn half a pixel inside the edges, so a line one pixel wide centred there is not cut off
    // by the widget.
    DashedCard::draw(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Metrics::cardRadius(),
                     stroke);
}

}  // namespace quorlen
