/*
 * Hands the text of a line edit to a save rule whenever editing finishes and puts the rule's
 * answer back in the field, so the rule decides what is stored and what is shown.
 */
#include "Settings/SiteField.h"

#include "Settings/SettingsType.h"

#include <QFontDatabase>

namespace quorlen {

SiteField::SiteField(const QString& name, const QString& text,
                     std::function<QString(const QString&)> save, QWidget* parent)
    : QLineEdit(text, parent), m_save(std::move(save))
{
    setAccessibleName(name);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    setFont(mono);
    setMinimumWidth(int(SettingsType::settings(220)));
    connect(this, &QLineEdit::editingFinished, this, &SiteField::commit);
}

void SiteField::commit()
{
    const QString shown = m_save(text());
    // setText would move the cursor and drop the undo history, so a text the rule left alone is
    // not set again.
    if (shown != text()) setText(shown);
}

void SiteField::follow(const QString& text)
{
    if (!hasFocus() && text != this->text()) setText(text);
}

}  // namespace quorlen
