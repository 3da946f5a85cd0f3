#pragma once

#include "Welcome/WelcomePanel.h"

#include <QList>
#include <QUrl>

namespace quorlen {

// The dashed box of the folders step that takes dropped folders: anything that can be read as
// URLs is accepted and handed on; the outline is sage while a drag is over it.
class FolderDropBox final : public WelcomePanel {
    Q_OBJECT
public:
    explicit FolderDropBox(QWidget* parent = nullptr);

signals:
    void dropped(const QList<QUrl>& urls);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

}  // namespace quorlen
