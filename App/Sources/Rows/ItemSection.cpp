/*
 * Stacks a heading, an optional tally line and optional rows in one column without margins, all
 * built once in the constructor.
 */
#include "Rows/ItemSection.h"

#include "Panel/Metrics.h"
#include "Rows/TallyLine.h"

#include <QBoxLayout>

namespace quorlen {

ItemSection::ItemSection(Fields fields, QWidget* parent)
    : QWidget(parent), m_heading(new SectionHeading(fields.heading, this))
{
    setObjectName(QStringLiteral("itemSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Metrics::textLineSpacing());
    column->addWidget(m_heading);
    column->addSpacing(Metrics::scaled(2));
    if (fields.tally) {
        // The heading's fields are read again here, so they must not be moved into the heading
        // above.
        m_tally = new TallyLine(*fields.tally, fields.heading.onNewRound, this);
        column->addWidget(m_tally);
        column->addSpacing(Metrics::scaled(4));
    }
    if (fields.rows) {
        m_rows = fields.rows();
        if (m_rows) column->addWidget(m_rows);
    }
}

}  // namespace quorlen
