/*
 * Stacks a pane's card and the widgets added after it in one column closed by a stretch. Groups
 * are built here and go through the same insertion as free widgets, so both appear in the order
 * they were added.
 */
#include "Settings/SettingsForm.h"

#include "Settings/PaneCard.h"
#include "Settings/SettingsGroup.h"
#include "Settings/SettingsType.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

SettingsForm::SettingsForm(SettingsTab tab, QWidget* parent)
    : QWidget(parent),
      m_column(new QVBoxLayout(this)),
      m_card(new PaneCard(tab, std::nullopt, std::nullopt, this))
{
    setObjectName(u"form-"_s + SettingsTabs::rawValue(tab));
    const int side = int(SettingsType::settings(20));
    m_column->setContentsMargins(side, int(SettingsType::settings(12)), side, side);
    m_column->setSpacing(int(SettingsType::settings(18)));
    m_column->addWidget(m_card);
    // This stretch has to stay the last item, since addWidget finds its place by counting back
    // from the end: with just the card and the stretch, the first widget goes in at index 1.
    m_column->addStretch(1);
}

SettingsGroup* SettingsForm::addGroup(const QString& title, std::optional<QString> explain)
{
    auto* group = new SettingsGroup(title, std::move(explain), this);
    addWidget(group);
    return group;
}

void SettingsForm::addWidget(QWidget* widget)
{
    // Before the closing stretch, so the form stays at the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}

}  // namespace quorlen
