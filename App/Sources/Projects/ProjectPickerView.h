#pragma once

#include "Projects/ProjectPicker.h"

#include <QSet>
#include <QWidget>

#include <vector>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace quorlen {

class PanelState;
class PickerLine;

// The picker of the current tab's scope: a search field over the list of the All line, "All
// projects", today's projects and each watched folder's projects. Up and Down in the field
// move the highlight, Return or a click chooses; choosing sets the scope and closes the picker.
class ProjectPickerView final : public QWidget {
    Q_OBJECT

public:
    explicit ProjectPickerView(PanelState& state, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    const std::vector<ProjectPicker::Row>& rows() const { return m_rows; }
    qsizetype selected() const { return m_selected; }
    std::vector<PickerLine*> lines() const { return m_lines; }
    // The folder headings and the note drawn now.
    QStringList texts() const;

    void choose(const ProjectPicker::Row& row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    ProjectPicker::Input input() const;
    void rebuild();
    void select(qsizetype index);

    PanelState& m_state;
    QLineEdit* m_field = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_column = nullptr;
    std::vector<ProjectPicker::Row> m_rows;
    std::vector<PickerLine*> m_lines;
    QStringList m_texts;
    qsizetype m_selected = 0;
    QSet<QString> m_quietOpen;
};

}  // namespace quorlen
