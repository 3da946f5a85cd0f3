#pragma once

#include "Rows/RefusalText.h"
#include "Snapshot/TestFolderSuggestion.h"

#include <QLocale>
#include <QWidget>

#include <optional>

class QLabel;

namespace quorlen {

class Library;
class SuggestionCard;
class TaskIntents;

// The suggestion for a project whose tagged lines come partly from test or example folders:
// how many tasks sit in which folders, with "Ignore" (adds the folders to the project's
// ignored paths) and "Not Now". A refused ignore write shows its sentence under the card.
class TestFoldersCard final : public QWidget {
    Q_OBJECT

public:
    // The card's words for a suggestion.
    struct Texts {
        QString list;       // the folders, each with a trailing "/", as a list of the locale
        QString countText;  // "1 task is", "5 tasks are"
        QString kind;       // "test", "example", "test and example"
        QString text;       // the sentence, key words between double asterisks
        QString why;
    };

    // `refusal`: why the last ignore could not be written, shown under the card.
    TestFoldersCard(const TestFolderSuggestion& suggestion,
                    const std::optional<RefusalText>& refusal, TaskIntents& intents,
                    QWidget* parent = nullptr);

    static Texts texts(const TestFolderSuggestion& suggestion, const QLocale& locale);

    SuggestionCard* card() const { return m_card; }
    QLabel* refusalLabel() const { return m_refusal; }

private:
    SuggestionCard* m_card = nullptr;
    QLabel* m_refusal = nullptr;
};

}  // namespace quorlen
