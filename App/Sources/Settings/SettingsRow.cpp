/*
 * Lays out a labelled settings row and lets pieces be added later. The label line and the controls
 * are separate layouts, so addInfo() and setAside() alter the left side while addControl() grows
 * the right. Widgets passed in are reparented to the row, which then owns them.
 */
#include "Settings/SettingsRow.h"

#include "Settings/InfoButton.h"
#include "Settings/SettingsStyle.h"
#include "Settings/SettingsType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorlen {

SettingsRow::SettingsRow(const QString& label, std::optional<QString> caption, QWidget* control,
                         QWidget* parent)
    : QWidget(parent),
      m_labelLine(new QHBoxLayout),
      m_controls(new QHBoxLayout),
      m_label(new QLabel(label, this)),
      m_control(control)
{
    setObjectName(label);
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(SettingsType::settings(12)));
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_labelLine->setSpacing(int(SettingsType::settings(4)));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_labelLine->addWidget(m_label, 1);
    text->addLayout(m_labelLine);
    if (caption) {
        m_caption = new QLabel(*caption, this);
        m_caption->setTextFormat(Qt::PlainText);
        m_caption->setWordWrap(true);
        QFont small = m_caption->font();
        small.setPointSizeF(SettingsType::settings(12));
        m_caption->setFont(small);
        SettingsStyle::setLevel(*m_caption, SettingsStyle::Level::secondary);
        text->addWidget(m_caption);
    }
    line->addLayout(text, 1);
    m_controls->setSpacing(int(SettingsType::settings(8)));
    line->addLayout(m_controls);
    if (control) addControl(control);
}

void SettingsRow::addInfo(const QString& text)
{
    // The label gives up its stretch so the button sits right after the text; the trailing stretch
    // takes the spare width instead.
    m_labelLine->setStretch(0, 0);
    m_labelLine->addWidget(new InfoButton(text, this));
    m_labelLine->addStretch(1);
}

void SettingsRow::setAside(QWidget* aside)
{
    // The row deletes the previous aside, so callers must not keep a pointer to it.
    delete m_aside;
    m_aside = aside;
    if (!aside) return;
    aside->setParent(this);
    m_labelLine->setStretch(0, 0);
    m_labelLine->insertWidget(1, aside, 0, Qt::AlignVCenter);
    // A count of 2 means only the label and the aside, so the stretch is still missing. On a
    // replacement the earlier stretch remains, the count is 3, and no second one is added.
    if (m_labelLine->count() == 2) m_labelLine->addStretch(1);
    aside->show();
}

void SettingsRow::addControl(QWidget* control)
{
    if (!control) return;
    control->setParent(this);
    if (control->accessibleName().isEmpty()) control->setAccessibleName(m_label->text());
    // The last control added becomes the buddy, while control() still returns the constructor's.
    m_label->setBuddy(control);
    m_controls->addWidget(control, 0, Qt::AlignVCenter);
}

}  // namespace quorlen
