#pragma once

#include "Panel/Clickable.h"
#include "Projects/ProjectPicker.h"

#include <QIcon>

#include <optional>

namespace quorlen {

// One line of the project picker: a mark (a check on the scope in force, else the project's
// health dot, else a small ring), the name, the detail and the activity bars, lit while the
// keyboard highlight is on it or the pointer is over it.
class PickerLine final : public Clickable {
    Q_OBJECT

public:
    PickerLine(ProjectPicker::Line line, std::optional<QIcon> image, QWidget* parent = nullptr);

    const ProjectPicker::Line& line() const { return m_line; }
    bool selected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override { update(); }
    void describeState(QAccessible::State& state) const override;

private:
    ProjectPicker::Line m_line;
    std::optional<QIcon> m_image;
    bool m_selected = false;
};

}  // namespace quorlen
