/*
 * Keeps a suggestion card in step with a hint. follow() runs once at construction and again at
 * each change signal, making the card when the hint shows and dropping it when it does not. The
 * answers only tell the hint they were chosen; the card itself goes through follow().
 */
#include "Cards/ObsidianHintCard.h"

#include "Cards/SuggestionCard.h"
#include "Open/ObsidianHint.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

QString ObsidianHintCard::text()
{
    return u"Open notes at their line with **Quorlen for Obsidian**"_s;
}

QString ObsidianHintCard::why()
{
    return u"Without the plugin, or with an older one, Obsidian opens a note at its top. Get "
           u"Plugin opens its page in your browser; nothing is installed for you."_s;
}

ObsidianHintCard::ObsidianHintCard(ObsidianHint& hint, QWidget* parent)
    : QWidget(parent), m_hint(&hint)
{
    setObjectName(u"obsidianHintCard"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(&hint, &ObsidianHint::showingChanged, this, &ObsidianHintCard::follow);
    follow();
}

void ObsidianHintCard::follow()
{
    // A hint that has been destroyed reads as null here and counts as not showing.
    const bool showing = m_hint && m_hint->showing();
    if (!showing) {
        // The answer takes the card away at once; deleting it later lets the click that
        // answered finish on a live button.
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
            // Cleared now, not when the deletion happens, so that a hint that comes back gets a
            // new card.
            m_card = nullptr;
        }
        setVisible(false);
        return;
    }
    // A repeated signal keeps the present card, and with it whether it is open.
    if (m_card) return;
    // The answers hold this guarded pointer, so a click after the hint is gone does nothing.
    QPointer<ObsidianHint> hint = m_hint;
    std::vector<Choice> choices;
    choices.push_back(Choice{u"Not Now"_s,
                             [hint] {
                                 if (hint) hint->dismiss(false);
                             },
                             true,
                             std::nullopt,
                             {}});
    // Being last makes this the primary answer of the row.
    choices.push_back(Choice{u"Get Plugin"_s,
                             [hint] {
                                 if (hint) hint->dismiss(true);
                             },
                             true,
                             u"Open the Quorlen for Obsidian page"_s,
                             {}});
    m_card = new SuggestionCard(text(), why(), std::move(choices), this);
    layout()->addWidget(m_card);
    setVisible(true);
}

}  // namespace quorlen
