#pragma once

#include "Paths/RootPath.h"

#include <QWidget>

#include <vector>

namespace quorlen {

class SuggestionCard;
class Library;

// Asks which project a tag means when it matches several; the answer is recorded in the index
// through the library, never in the user's files.
class TagChoiceCard final : public QWidget {
    Q_OBJECT

public:
    TagChoiceCard(QString tag, std::vector<RootPath> candidates, Library& library,
                  QWidget* parent = nullptr);

    SuggestionCard* card() const { return m_card; }

private:
    SuggestionCard* m_card = nullptr;
};

}  // namespace quorlen
