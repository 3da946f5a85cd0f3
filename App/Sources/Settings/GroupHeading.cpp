/*
 * Stacks a plain-text, demi-bold title over an optional explanation in a column without margins.
 */
#include "Settings/GroupHeading.h"

#include "Settings/GroupExplanation.h"
#include "Settings/SettingsType.h"

#include <QVBoxLayout>

namespace quorlen {

GroupHeading::GroupHeading(const QString& title, std::optional<QString> explain, QWidget* parent)
    : QWidget(parent), m_title(new QLabel(title, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SettingsType::settings(3)));
    QFont bold = m_title->font();
    bold.setPointSizeF(SettingsType::settings(14));
    bold.setWeight(QFont::DemiBold);
    m_title->setFont(bold);
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);
    // Without an explanation no second label is made, so explanation() stays null and callers must
    // test it before use.
    if (explain) {
        m_explain = new GroupExplanation(*explain, this);
        column->addWidget(m_explain);
    }
}

}  // namespace quorlen
