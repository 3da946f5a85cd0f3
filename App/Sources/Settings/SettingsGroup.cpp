/*
 * Puts a heading above a rows widget in one column and hands added rows on to that widget, which
 * does their layout.
 */
#include "Settings/SettingsGroup.h"

#include "Settings/GroupHeading.h"
#include "Settings/GroupOutlines.h"
#include "Settings/SettingsType.h"
#include "Settings/SurfaceRows.h"

#include <QVBoxLayout>

namespace quorlen {

SettingsGroup::SettingsGroup(const QString& title, std::optional<QString> explain, QWidget* parent)
    : QWidget(parent),
      m_heading(new GroupHeading(title, std::move(explain), this)),
      m_rows(new SurfaceRows(this))
{
    setObjectName(title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SettingsType::settings(8)));
    // The heading lines up with the rows inside the surface.
    const int inset = int(GroupOutlines::margin);
    // The inset goes on the heading alone; the column's own margins are zero, so the rows' surface
    // keeps the group's full width.
    m_heading->setContentsMargins(inset, 0, inset, 0);
    column->addWidget(m_heading);
    column->addWidget(m_rows);
}

void SettingsGroup::addRow(QWidget* row)
{
    m_rows->addRow(row);
}

}  // namespace quorlen
