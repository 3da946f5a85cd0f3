#include "TaskRows/ProgressLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quorlen {

ProgressLine::ProgressLine(Progress progress, std::function<QWidget*(double, int)> bar,
                           QWidget* parent)
    : QWidget(parent), m_bar(std::move(bar)), m_progress(progress)
{
    setObjectName(u"progressLine"_s);
    draw();
}

void ProgressLine::setProgress(Progress progress)
{
    if (progress.done == m_progress.done && progress.total == m_progress.total) return;
    m_progress = progress;
    draw();
}

void ProgressLine::draw()
{
    const Progress progress = m_progress;
    if (!draws()) {
        setFixedHeight(0);
        hide();
        setAccessibleName({});
        if (m_count) m_count->clear();
        return;
    }
    if (!m_row) {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(Metrics::scaled(4), 0, Metrics::scaled(4), 0);
        m_row->setSpacing(Metrics::scaled(10));
    }
    // Drawn again after nothing: as tall as it asks to be, and shown.
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden()) show();
    // The bar is made for its fraction: a new fraction takes a new bar in the old one's place.
    delete m_barView;
    m_barView = nullptr;
    if (m_bar)
        if (QWidget* made = m_bar(double(progress.done) / double(progress.total), 0)) {
            m_barView = made;
            m_row->insertWidget(0, made, 1);
        }
    if (!m_count) {
        m_count = new QLabel(this);
        m_count->setFont(Typeface::sized(11));
        QPalette palette = m_count->palette();
        palette.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
        m_count->setPalette(palette);
        m_row->addWidget(m_count);
    }
    m_count->setText(QString::number(progress.done) + u" / "_s + QString::number(progress.total));
    setAccessibleName(QString::number(progress.done) + u" of "_s + QString::number(progress.total) +
                      u" done"_s);
}

}  // namespace quorlen
