#pragma once

#include <QPointer>
#include <QWidget>

namespace quorlen {

class ObsidianHint;
class SuggestionCard;

// The offer of the companion Obsidian plugin on the task pages: a suggestion card while the
// hint is shown, nothing otherwise. It follows the hint at once, and starts folded each time
// the hint comes.
class ObsidianHintCard final : public QWidget {
    Q_OBJECT

public:
    explicit ObsidianHintCard(ObsidianHint& hint, QWidget* parent = nullptr);

    // The card while the hint shows; null otherwise.
    SuggestionCard* card() const { return m_card; }

    static QString text();
    static QString why();

private:
    void follow();

    QPointer<ObsidianHint> m_hint;
    SuggestionCard* m_card = nullptr;
};

}  // namespace quorlen
