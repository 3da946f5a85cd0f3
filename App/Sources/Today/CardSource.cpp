/*
 * Builds a small, faint button naming an item's project and its file and line, which opens that
 * place when clicked.
 */
#include "Today/CardSource.h"

#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Tasks/FocusSource.h"
#include "Tasks/TaskIntents.h"

namespace quorlen {

CardSource::CardSource(IndexedItem item, const Library& library, TaskIntents& intents,
                       QWidget* parent)
    : QuietButton(QString(), parent), m_item(std::move(item))
{
    const QString place = FocusSource::path(m_item) + u':' + QString::number(m_item.item.line + 1);
    setText(source(m_item, library) + QStringLiteral(" · ") + place);
    setToolTip(QStringLiteral("Open ") + place);
    setFont(Typeface::sized(11));
    setColours(Palette::Name::faint);
    setContentsMargins(0, 0, 0, Metrics::scaled(4));
    // `intents` is held by reference and must outlive the button.
    connect(this, &QAbstractButton::clicked, this, [this, &intents] {
        intents.open(RootPath{m_item.root, m_item.item.path}, m_item.item.line + 1,
                     m_item.item.anchor);
    });
}

QString CardSource::source(const IndexedItem& item, const Library& library)
{
    return FocusSource::projectName(item, library);
}

}  // namespace quorlen
