/*
 * Builds the card that asks whether to ignore the test or example folders a suggestion names. The
 * wording is worked out first, from the suggestion and a locale alone; the constructor then hands
 * it to a SuggestionCard with two answers, which call back into the task intents. A refusal passed
 * in appears as a line under that card.
 */
#include "Today/TestFoldersCard.h"

#include "Cards/SuggestionCard.h"
#include "Cards/SuggestionText.h"
#include "Model/Library.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Tasks/TaskIntents.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

TestFoldersCard::Texts TestFoldersCard::texts(const TestFolderSuggestion& suggestion,
                                              const QLocale& locale)
{
    Texts texts;
    QStringList folders;
    for (const QString& folder : suggestion.folders) folders << folder + u'/';
    // The locale supplies the separators, so under English "tests/" and "examples/" become "tests/
    // and examples/".
    texts.list = locale.createSeparatedList(folders);
    // The verb travels with the number so that the two agree: 1 gives "1 task is", 3 gives "3
    // tasks are".
    texts.countText = suggestion.count == 1 ? u"1 task is"_s
                                            : QString::number(suggestion.count) + u" tasks are"_s;
    // Both flags must be tested first, or the combined wording would never be reached; a
    // suggestion with neither reads as "test".
    if (suggestion.hasTests() && suggestion.hasExamples())
        texts.kind = u"test and example"_s;
    else if (suggestion.hasExamples())
        texts.kind = u"example"_s;
    else
        texts.kind = u"test"_s;
    // Folder names are the user's: escaped so that no character of theirs marks up the sentence.
    texts.text = u"**"_s + texts.countText + u" in "_s + SuggestionText::name(texts.list) +
                 u"**. Ignore "_s + texts.kind + u" folders?"_s;
    texts.why =
        u"Test fixtures and example sites often hold tagged lines that look like real notes. "_s +
        u"Ignore adds "_s + texts.list + u" to this project's .quorlen.toml ignored paths."_s;
    return texts;
}

TestFoldersCard::TestFoldersCard(const TestFolderSuggestion& suggestion,
                                 const std::optional<RefusalText>& refusal, TaskIntents& intents,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"testFoldersCard"_s);
    const Texts words = texts(suggestion, QLocale());
    // The answers run after the constructor has returned, so they hold the intents by pointer,
    // which must outlive the card, and their own copies of the suggestion's data.
    TaskIntents* act = &intents;
    std::vector<Choice> choices;
    choices.push_back(
        Choice{u"Not Now"_s,
               [act, project = suggestion.project] { act->dismissTestFolders(project); },
               true,
               {},
               {}});
    choices.push_back(Choice{u"Ignore"_s,
                             [act, suggestion] { act->ignore(suggestion); },
                             true,
                             u"Add these folders to the project's ignored paths"_s,
                             {}});
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::answerSpacing());
    m_card = new SuggestionCard(words.text, words.why, std::move(choices), this);
    column->addWidget(m_card);
    if (refusal) {
        m_refusal = new QLabel(refusal->message, this);
        m_refusal->setObjectName(u"testFoldersRefusal"_s);
        // Without this, QLabel guesses the format and could render a message that looks like
        // markup.
        m_refusal->setTextFormat(Qt::PlainText);
        m_refusal->setWordWrap(true);
        m_refusal->setFont(Typeface::sized(12));
        m_refusal->setContentsMargins(Metrics::rowMargins());
        // Starts from the label's own palette so that only the text colour changes.
        QPalette colours = m_refusal->palette();
        colours.setColor(QPalette::WindowText, Palette::terracotta(Look::of(palette(), false)));
        m_refusal->setPalette(colours);
        column->addWidget(m_refusal);
    }
}

}  // namespace quorlen
