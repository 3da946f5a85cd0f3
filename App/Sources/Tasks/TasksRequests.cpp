#include "Tasks/TasksRequests.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QMimeData>

namespace quorlen {

namespace {

void systemCopy(const QString& text)
{
    auto* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;
    // One plain-text form replaces everything the clipboard held, images included.
    auto* data = new QMimeData;
    data->setText(text);
    clipboard->setMimeData(data);
}

}  // namespace

void TasksRequests::copy(const QString& text)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&TasksRequests::copyRequested)))
        emit copyRequested(text);
    else
        systemCopy(text);
}

}  // namespace quorlen
