#pragma once

#include <QWidget>

#include <vector>

namespace quorlen {

// A card that frames one group of a list: a header row, an optional lead view under it, and the
// group's entries separated by thin rules.
class GroupCard : public QWidget {
public:
    // The card takes ownership of the views it is given; `lead` may be null.
    GroupCard(std::vector<QWidget*> header, QWidget* lead, std::vector<QWidget*> entries,
              QWidget* parent = nullptr);

    // The rules drawn between entries.
    const std::vector<QWidget*>& rules() const { return m_rules; }
    // The frame around each entry (its insets are the frame's margins).
    const std::vector<QWidget*>& entryFrames() const { return m_frames; }

    // Paints a group card's surface and edge over the whole of `widget`, for other framed cards
    // that should look the same.
    static void paintCard(QWidget& widget);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<QWidget*> m_rules;
    std::vector<QWidget*> m_frames;
};

}  // namespace quorlen
