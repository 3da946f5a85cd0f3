/*
 * Shows a clickable header line and, while the fold is open, the project's details under it. The
 * panel state holds which projects are folded. A click only writes the flipped state there; the
 * state's change signal then makes the chevron, the accessible text and the details follow. The
 * details view exists only while the fold is open and is built anew at each opening.
 */
#include "Projects/ProjectInfoFold.h"

#include "Panel/ChromeLook.h"
#include "Panel/Clickable.h"
#include "Panel/Metrics.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Projects/FoldChevron.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

class FoldHeader final : public Clickable {
public:
    // Hands the chevron it makes back through the reference, so that the fold can turn it, and
    // keeps its own pointer for the hover look. The parent must not be null, as the title's colour
    // is read from it.
    FoldHeader(FoldChevron*& chevron, QWidget* parent) : Clickable(parent, Form::view)
    {
        setObjectName(u"projectInfoHeader"_s);
        setAccessibleName(u"Project info"_s);
        setMinimumHeight(Metrics::scaled(24, 13));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Metrics::scaled(7, 13));
        chevron = new FoldChevron(10, 1.6, this);
        m_chevron = chevron;
        line->addWidget(chevron, 0, Qt::AlignVCenter);
        auto* title = new QLabel(u"Project info"_s, this);
        title->setFont(Typeface::sized(12));
        // The mouse goes through the title to the header, so the whole line acts as one button.
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette colours = title->palette();
        colours.setColor(QPalette::WindowText, chromeColor(*parent, Palette::Name::text));
        title->setPalette(colours);
        line->addWidget(title);
        line->addStretch(1);
    }

protected:
    void hoverChanged() override { m_chevron->setLit(hovering()); }

private:
    FoldChevron* m_chevron = nullptr;
};

}  // namespace

ProjectInfoFold::ProjectInfoFold(RootPath project, PanelState& state,
                                 ProjectInfoView::Sources sources, QWidget* parent)
    : QWidget(parent), m_project(std::move(project)), m_state(state), m_sources(std::move(sources))
{
    setObjectName(u"projectInfoFold"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::scaled(8, 13));
    m_header = new FoldHeader(m_chevron, this);
    column->addWidget(m_header);
    connect(m_header, &QAbstractButton::clicked, this,
            [this] { m_state.setInfoOpen(m_project, false, !isOpen()); });
    connect(&m_state, &PanelState::foldedInfoChanged, this, &ProjectInfoFold::follow);
    // The signal comes only with a change, so the first state is applied by hand.
    follow();
}

bool ProjectInfoFold::isOpen() const
{
    // The set lists the folded projects, so a project that was not touched is open.
    return !m_state.foldedInfo().contains(m_project);
}

void ProjectInfoFold::follow()
{
    const bool open = isOpen();
    m_chevron->setOpen(open);
    m_header->setAccessibleDescription(open ? u"Folds the project's details"_s
                                            : u"Shows the project's details"_s);
    // Acts only when the view and the state disagree, so a signal about another project's fold
    // leaves this view as it is.
    if (open && !m_view) {
        m_view = new ProjectInfoView(m_project, m_sources, this);
        m_view->setContentsMargins(Metrics::scaled(14, 13), 0, 0, 0);
        layout()->addWidget(m_view);
    } else if (!open && m_view) {
        // Hidden at once because the deletion waits for the event loop; the pointer is cleared so
        // that the next opening makes a new view.
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
}

}  // namespace quorlen
