#pragma once

#include "Cards/Choice.h"
#include "Snapshot/IndexedItem.h"
#include "Tags/Priority.h"
#include "Tasks/TasksHandle.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace quorlen {

class ChoiceRow;
class TierStrip;

// The action bar in the detail of an open task or idea row: the priority buttons, then the
// row's choices with the last one primary. Side by side when they fit the width, else the
// choices go below the strip.
class RowActions final : public QWidget {
public:
    // Between the strip and the choices side by side, and one above the other: written at the
    // standard body size and scaled where used (`Metrics`).
    static constexpr int kRowSpacing = 12;
    static constexpr int kColumnSpacing = 6;

    // The item's own priority tag wins over an inherited one.
    static std::optional<Priority> currentPriority(const Item& item);

    RowActions(const IndexedItem& item, TasksHandle tasks, std::vector<Choice> choices,
               QWidget* parent = nullptr);

    TierStrip* strip() const { return m_strip; }
    ChoiceRow* choices() const { return m_choices; }
    // Whether the choices stand below the strip at the current width.
    bool stacked() const { return m_stacked; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool fits(int width) const;
    void arrange();

    TierStrip* m_strip;
    ChoiceRow* m_choices;
    bool m_stacked = false;
};

}  // namespace quorlen
