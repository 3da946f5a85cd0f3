/*
 * Takes drags that carry URLs and emits them as one list when dropped. The highlight goes on at
 * entry and off at a leave or a drop.
 */
#include "Welcome/FolderDropBox.h"

#include "Welcome/WelcomeFlow.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace quorlen {

FolderDropBox::FolderDropBox(QWidget* parent) : WelcomePanel(Kind::folderBox, parent)
{
    setAcceptDrops(true);
    setObjectName(u"folderBox"_qs);
}

void FolderDropBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls()) return event->ignore();
    setHighlighted(true);
    event->acceptProposedAction();
}

void FolderDropBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (!event->mimeData()->hasUrls()) return event->ignore();
    event->acceptProposedAction();
}

void FolderDropBox::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlighted(false);
    WelcomePanel::dragLeaveEvent(event);
}

void FolderDropBox::dropEvent(QDropEvent* event)
{
    // A drop ends the drag without a leave event, so the highlight has to be cleared here as well.
    setHighlighted(false);
    event->acceptProposedAction();
    emit dropped(WelcomeFlow::dropped(*event->mimeData()));
}

}  // namespace quorlen
