#pragma once

#include "Model/ItemKind.h"
#include "Model/TestState.h"
#include "Panel/Clickable.h"
#include "Panel/Tone.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace quorlen {

// The small square at the left of an item row that shows and toggles its done state, or shows
// and steps a test line's state; an open idea shows a sage circle that takes no clicks. The
// marker never looks at modifier keys: its action is the host's, and the host steps a test's
// state by the keys it sees.
class ItemMarker : public Clickable {
    Q_OBJECT

public:
    enum class Glyph { none, checkmark, xmark };

    // The mark is 14 points square; the clickable area reaches 5 points past it on every side,
    // and the whole sits 2.5 points low to line up with the first line of text.
    static constexpr qreal kSide = 14;
    static constexpr qreal kReach = 5;
    static constexpr qreal kDrop = 2.5;

    ItemMarker(ItemKind kind, bool done, std::optional<TestState> test,
               std::function<void()> onToggle, QWidget* parent = nullptr);

    void setState(ItemKind kind, bool done, std::optional<TestState> test);
    void setOnToggle(std::function<void()> onToggle);
    // The current write refusal belongs to this row's item: the border turns terracotta.
    void setRefused(bool refused);
    // What the marker acts on, told after its label to assistive technology ("Complete" and
    // the task's words), so that each row's marker is told apart.
    void setSubject(const QString& subject);

    bool openIdea() const { return m_kind == ItemKind::idea && !m_done; }
    bool failed() const { return m_test == TestState::fail; }
    bool takesClicks() const { return m_onToggle && !openIdea(); }
    // Screen readers skip the marker of an open idea and one that is only a picture.
    bool accessibilityHidden() const { return !takesClicks(); }
    bool accessibleHidden() const override { return accessibilityHidden(); }

    // The look of the mark in an appearance.
    qreal markSize() const { return openIdea() ? 12 : kSide; }
    qreal cornerRadius() const { return openIdea() ? 6 : 4; }
    QColor fill(Look look) const;
    QColor border(Look look) const;
    Glyph glyph() const;
    // The mark's square inside the widget.
    QRectF markRect() const;

    // The help text and accessibility label of a state; empty for an open idea.
    static QString helpText(ItemKind kind, bool done, std::optional<TestState> test);
    static QString accessibleLabel(ItemKind kind, bool done, std::optional<TestState> test);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hoverable() const override { return takesClicks(); }

private:
    void refresh();

    ItemKind m_kind;
    bool m_done;
    std::optional<TestState> m_test;
    std::function<void()> m_onToggle;
    bool m_refused = false;
    QString m_subject;
};

}  // namespace quorlen
