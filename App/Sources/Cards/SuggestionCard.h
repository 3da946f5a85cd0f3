#pragma once

#include "Cards/Choice.h"
#include "Panel/Clickable.h"

#include <memory>
#include <vector>

class QGraphicsOpacityEffect;
class QLabel;

namespace quorlen {

class ChoiceRow;
class Reveal;
class Tween;

// A card with a dashed outline that shows one sentence and, when clicked, the reason and the
// answers; a second click folds it again. It starts folded every time it is made. A click opens
// and folds it under its spring, the reason and answers fading within it; when the desktop asks
// for reduced motion it opens and folds at once and they fade over their own 0.2 s ease-out.
class SuggestionCard final : public Clickable {
    Q_OBJECT

public:
    // `text` is a sentence whose key words are between double asterisks.
    SuggestionCard(const QString& text, const QString& why, std::vector<Choice> choices,
                   QWidget* parent = nullptr);

    ~SuggestionCard() override;

    bool open() const { return m_open; }
    // Opens or folds it at once, without motion.
    void setOpen(bool open);
    // Opens or folds it as a click does.
    void toggle();
    // How far the reason and answers are uncovered (0 folded, 1 open) and how opaque they are.
    double openness() const;
    double reasonOpacity() const;
    bool moving() const;
    ChoiceRow* choiceRow() const { return m_row; }
    QLabel* textLabel() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return false; }

private:
    void place(double openness, double opacity);

    QLabel* m_text = nullptr;
    QLabel* m_why = nullptr;
    ChoiceRow* m_row = nullptr;
    Reveal* m_reveal = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    bool m_open = false;
    std::unique_ptr<Tween> m_motion;
};

}  // namespace quorlen
