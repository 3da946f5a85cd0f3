/*
 * Places the content in a layout without margins or spacing, so the wrapper adds no room around
 * it.
 */
#include "TaskRows/PinnedCard.h"

#include <QVBoxLayout>

namespace quorlen {

PinnedCard::PinnedCard(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("pinnedCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
}

}  // namespace quorlen
