#pragma once

#include "Cards/Choice.h"
#include "Panel/Clickable.h"

#include <vector>

class QLabel;

namespace quorlen {

class ChoiceRow;

// A card with a dashed outline that shows one sentence and, when clicked, the reason and the
// answers; a second click folds it again. It starts folded every time it is made.
class SuggestionCard final : public Clickable {
    Q_OBJECT

public:
    // `text` is a sentence whose key words are between double asterisks.
    SuggestionCard(const QString& text, const QString& why, std::vector<Choice> choices,
                   QWidget* parent = nullptr);

    bool open() const { return m_open; }
    void setOpen(bool open);
    ChoiceRow* choiceRow() const { return m_row; }
    QLabel* textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return false; }

private:
    QLabel* m_text = nullptr;
    QLabel* m_why = nullptr;
    ChoiceRow* m_row = nullptr;
    bool m_open = false;
};

}  // namespace quorlen
