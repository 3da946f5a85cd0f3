/*
 * Puts two fixed-size tool buttons side by side and passes their clicks to the functions given by
 * the owner, which keeps the list itself.
 */
#include "Settings/PlusMinus.h"

#include "Panel/Metrics.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QToolButton* small(const QString& text, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(help);
    button->setAccessibleName(help);
    button->setFixedSize(22, 22);
    return button;
}

}  // namespace

// Both functions must be set, because calling an empty std::function throws.
PlusMinus::PlusMinus(std::function<void()> add, std::function<void()> remove, QWidget* parent)
    : QWidget(parent),
      m_add(small(u"+"_s, u"Add"_s, this)),
      m_remove(small(u"−"_s, u"Remove"_s, this))
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::buttonGap());
    line->addWidget(m_add);
    line->addWidget(m_remove);
    // The stretch takes the spare width, so the buttons stay together at the leading side.
    line->addStretch(1);
    connect(m_add, &QToolButton::clicked, this, [add = std::move(add)] { add(); });
    connect(m_remove, &QToolButton::clicked, this, [remove = std::move(remove)] { remove(); });
}

void PlusMinus::setCanRemove(bool can)
{
    // A disabled button sends no click, so the remove function cannot run while nothing can be
    // removed.
    m_remove->setEnabled(can);
}

}  // namespace quorlen
