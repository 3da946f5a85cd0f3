/*
 * Keeps one row's rectangle current in the GroupRows of its form. attach() finds the nearest form
 * and watches the widgets between it and the row; their events lead to report(), which maps the
 * row into form coordinates. A new parent on that path runs attach() again, which first drops the
 * old registration through detach().
 */
#include "Settings/GroupRowProbe.h"

#include "Settings/GroupRows.h"

#include <QEvent>
#include <QWidget>

namespace quorlen {

GroupRowProbe::GroupRowProbe(QWidget& row) : QObject(&row), m_row(row)
{
    m_row.installEventFilter(this);
    attach();
}

GroupRowProbe::~GroupRowProbe()
{
    if (m_rows) m_rows->removeFrame(m_id);
}

void GroupRowProbe::attach()
{
    detach();
    QWidget* form = nullptr;
    m_rows = GroupRows::of(m_row, &form);
    m_form = form;
    if (!m_rows) return;
    // Moving anything between the row and the form moves the row in the form.
    for (QWidget* each = m_row.parentWidget(); each && each != form; each = each->parentWidget()) {
        each->installEventFilter(this);
        m_watched.emplace_back(each);
    }
    report();
}

void GroupRowProbe::detach()
{
    for (const QPointer<QWidget>& each : m_watched)
        if (each) each->removeEventFilter(this);
    m_watched.clear();
    if (m_rows) m_rows->removeFrame(m_id);
    m_rows = nullptr;
    m_form = nullptr;
}

void GroupRowProbe::report()
{
    if (!m_rows || !m_form) return;
    // Asks whether the row would show if the form did, so frames are gathered even while the form
    // itself is off screen.
    if (!m_row.isVisibleTo(m_form)) {
        m_rows->removeFrame(m_id);
        return;
    }
    m_rows->setFrame(m_id, QRectF(m_row.mapTo(m_form, QPoint(0, 0)), QSizeF(m_row.size())));
}

bool GroupRowProbe::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::ParentChange:
            attach();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            // The row may have been built before its container was put into a form; such a row
            // tries again on its next event.
            if (!m_rows)
                attach();
            else
                report();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlen
