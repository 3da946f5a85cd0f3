/*
 * Builds the card for an ambiguous tag from the helpers in TagChoices, turning the candidates into
 * names and then answers, and routes the chosen answer back to the library.
 */
#include "Today/TagChoiceCard.h"

#include "Cards/SuggestionCard.h"
#include "Model/Library.h"
#include "Today/TagChoices.h"

#include <QPointer>
#include <QVBoxLayout>

namespace quorlen {

TagChoiceCard::TagChoiceCard(QString tag, std::vector<RootPath> candidates, Library& library,
                             QWidget* parent)
    : QWidget(parent)
{
    const auto snapshot = library.snapshot();
    const QStringList names = TagChoices::names(candidates, snapshot.get());
    // A QPointer becomes null when the library is destroyed, so an answer given after that does
    // nothing. The callbacks hold their own copy of the tag, because the constructor's parameter
    // is gone by the time one runs.
    QPointer<Library> alive(&library);
    auto choices = TagChoices::make(
        tag, candidates, names,
        [alive, tag](const RootPath& project) {
            if (alive) alive->linkTag(tag, project);
        },
        [alive, tag] {
            if (alive) alive->dismissTagChoice(tag);
        });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_card =
        new SuggestionCard(TagChoices::question(tag, qsizetype(candidates.size())),
                           QStringLiteral("Its lines link to none of them until you pick one."),
                           std::move(choices), this);
    column->addWidget(m_card);
}

}  // namespace quorlen
