#pragma once

#include "Projects/ProjectInfoView.h"

#include <QWidget>

namespace quorlen {

class Clickable;
class FoldChevron;
class PanelState;

// The "Project info" fold inside an unfolded project card: a header that folds the project's
// details, remembered per project while the app runs, and the details themselves.
class ProjectInfoFold final : public QWidget {
    Q_OBJECT

public:
    ProjectInfoFold(RootPath project, PanelState& state, ProjectInfoView::Sources sources,
                    QWidget* parent = nullptr);

    bool isOpen() const;
    Clickable* header() const { return m_header; }
    ProjectInfoView* view() const { return m_view; }

private:
    void follow();

    RootPath m_project;
    PanelState& m_state;
    ProjectInfoView::Sources m_sources;
    Clickable* m_header = nullptr;
    FoldChevron* m_chevron = nullptr;
    ProjectInfoView* m_view = nullptr;
};

}  // namespace quorlen
