#include "Rows/ItemSection.h"

#include "Rows/TallyLine.h"

#include <QBoxLayout>

namespace quorlen {

ItemSection::ItemSection(Fields fields, QWidget* parent)
    : QWidget(parent), m_heading(new SectionHeading(fields.heading, this))
{
    setObjectName(QStringLiteral("itemSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_heading);
    column->addSpacing(2);
    if (fields.tally) {
        m_tally = new TallyLine(*fields.tally, fields.heading.onNewRound, this);
        column->addWidget(m_tally);
        column->addSpacing(4);
    }
    if (fields.rows) {
        m_rows = fields.rows();
        if (m_rows) column->addWidget(m_rows);
    }
}

}  // namespace quorlen
