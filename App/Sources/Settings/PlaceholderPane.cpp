/*
 * Fills a pane that has no controls with the standard form for its tab and one wrapped, secondary
 * line of text, and names the widget after the tab's raw value so that it can be found.
 */
#include "Settings/PlaceholderPane.h"

#include "Settings/SettingsForm.h"
#include "Settings/SettingsStyle.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PlaceholderPane::PlaceholderPane(SettingsTab tab, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"placeholder-"_s + SettingsTabs::rawValue(tab));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(tab, this);
    auto* note = new QLabel(u"These settings are not in this version of Quorlen yet."_s, form);
    note->setWordWrap(true);
    SettingsStyle::setLevel(*note, SettingsStyle::Level::secondary);
    form->addWidget(note);
    column->addWidget(form);
}

}  // namespace quorlen
