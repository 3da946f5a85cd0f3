#include "Clipboard/LatestCopyLine.h"

#include "Clipboard/ClipboardController.h"

#include <QMouseEvent>

namespace quorlen {

LatestCopyLine::LatestCopyLine(const ClipboardController& clipboard, QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("latestCopyLine"));
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    connect(&clipboard, &ClipboardController::entriesChanged, this,
            [this, &clipboard] { update(clipboard); });
    update(clipboard);
}

void LatestCopyLine::mousePressEvent(QMouseEvent* event)
{
    // The line takes its own press: one passed on would reach the panel's background, which
    // starts a window move that keeps the keyboard from the panel after the click.
    if (event->button() == Qt::LeftButton)
        event->accept();
    else
        QLabel::mousePressEvent(event);
}

void LatestCopyLine::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LatestCopyLine::update(const ClipboardController& clipboard)
{
    const std::optional<QString> latest = clipboard.latest();
    const QString first = latest ? latest->section(u'\n', 0, 0).trimmed() : QString();
    setText(first);
    setAccessibleName(QStringLiteral("Latest copy: ") + first);
    setVisible(!first.isEmpty());
}

}  // namespace quorlen
