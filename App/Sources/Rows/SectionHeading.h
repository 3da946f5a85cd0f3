#pragma once

#include "Panel/Clickable.h"
#include "Rows/FocusPickTarget.h"
#include "Rows/HeadingAction.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;

namespace quorlen {

class HeadingGlyph;
class TaggedText;

// The heading of a section: its title with tags, a glyph that starts a new test round while
// the pointer is over it, an arrow that opens the source file, and the source path, which a
// click reveals and hides. Its context menu offers the section's focus actions, "New Round…",
// "Add Task Here" and "Squash Done".
class SectionHeading : public Clickable {
public:
    using Action = std::function<void()>;

    struct Fields {
        QString title;
        std::optional<QString> source = std::nullopt;  // the path of the section's file
        bool done = false;
        Action onOpenSource = nullptr;
        Action onAddHere = nullptr;
        Action onSquash = nullptr;
        Action onNewRound = nullptr;
        std::vector<HeadingAction> focusActions = {};
    };

    explicit SectionHeading(Fields fields, QWidget* parent = nullptr);

    bool revealed() const { return m_revealed; }
    // What picking the heading as the focus does: "Focus Section", else "Focus File"; none
    // when it offers neither, and then it is no pick target.
    Action pickAction() const;

    // The page's pick handler while the user chooses a new focus (none otherwise); the
    // heading is then a pick target for its pick action, when it has one.
    void setFocusPick(FocusPickTarget::Pick pick);
    FocusPickTarget* pickTarget() const { return m_pickTarget; }

    // The context menu, built afresh: the caller owns it.
    std::unique_ptr<QMenu> menu(QWidget* parent = nullptr) const;

    TaggedText& titleView() const { return *m_title; }
    HeadingGlyph* newRoundGlyph() const { return m_newRound; }
    HeadingGlyph* openArrow() const { return m_arrow; }
    QLabel* pathLine() const { return m_path; }

protected:
    void hoverChanged() override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void paintPath();

    Fields m_fields;
    bool m_revealed = false;
    TaggedText* m_title;
    HeadingGlyph* m_newRound = nullptr;
    HeadingGlyph* m_arrow = nullptr;
    QLabel* m_path = nullptr;
    FocusPickTarget* m_pickTarget = nullptr;
};

}  // namespace quorlen
