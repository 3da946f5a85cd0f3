#pragma once

#include "Model/Plan.h"
#include "Panel/Clickable.h"
#include "Rows/HeadingAction.h"

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QMenu;

namespace quorlen {

class AddTaskButton;
class QuietButton;
class TaggedText;

// One phase heading of a plan: its name, a progress bar, the count of done and all tasks (or
// "Squash…" when the phase can be squashed), an add button that shows while the open phase is
// hovered, and the phase's actions as its context menu. A click folds or shows its tasks.
class PhaseLine final : public Clickable {
    Q_OBJECT

public:
    struct Fields {
        Plan::Phase phase;
        bool current = false;
        bool open = false;
        bool focused = false;
        std::vector<HeadingAction> actions;
        QString widest;
        std::function<void()> toggle;
        std::function<void()> add;     // optional
        std::function<void()> squash;  // optional
        std::function<QWidget*(double fraction, int width)> progressBar;
    };

    explicit PhaseLine(Fields fields, QWidget* parent = nullptr);

    const Fields& fields() const { return m_fields; }
    // The name as drawn: " #focus" follows it when the phase is the focus.
    QString nameText() const;
    // The name: a chip-drawing text when focused, else a plain label.
    TaggedText* taggedName() const { return m_tagged; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* countLabel() const { return m_count; }
    QuietButton* squashButton() const { return m_squash; }
    AddTaskButton* addButton() const { return m_add; }
    // The pick action: "Focus Phase"'s, empty when the phase offers none.
    std::function<void()> pickAction() const;
    // The context menu, built afresh; the caller owns it.
    std::unique_ptr<QMenu> menu() const;
    // The progress bar's fraction: done ÷ total, 1 without tasks.
    double fraction() const;
    // Whether the tasks show, for assistive technology: "Shown" or "Folded". (Its description
    // says what a click does.)
    QString accessibilityValue() const;

    // Wraps a text in a count column as wide as `widest`, content at the trailing edge.
    static QLabel* countColumn(const QString& text, const QString& widest);

protected:
    void hoverChanged() override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void syncAdd();
    void syncName();

    Fields m_fields;
    QLabel* m_name = nullptr;
    TaggedText* m_tagged = nullptr;
    QLabel* m_count = nullptr;
    QuietButton* m_squash = nullptr;
    AddTaskButton* m_add = nullptr;
};

}  // namespace quorlen
