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
    : QWidget(parent), m_progress(progress)
{
    setObjectName(u"progressLine"_s);
    if (!draws()) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Metrics::scaled(4), 0, Metrics::scaled(4), 0);
    row->setSpacing(Metrics::scaled(10));
    if (bar)
        if (QWidget* made = bar(double(progress.done) / double(progress.total), 0))
            row->addWidget(made, 1);
    m_count = new QLabel(
        QString::number(progress.done) + u" / "_s + QString::number(progress.total), this);
    m_count->setFont(Typeface::sized(11));
    QPalette palette = m_count->palette();
    palette.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_count->setPalette(palette);
    row->addWidget(m_count);
    setAccessibleName(QString::number(progress.done) + u" of "_s + QString::number(progress.total) +
                      u" done"_s);
}

}  // namespace quorlen
