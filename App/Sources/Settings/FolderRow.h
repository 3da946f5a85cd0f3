#pragma once

#include "Model/Library.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

namespace quorlen {

// One watched folder in the Folders list: its symbol, name, path and warning mark, the
// settings-file badge and a chevron. The whole row opens the folder's page; its context menu
// holds what can be done with the folder.
class FolderRow final : public QAbstractButton {
    Q_OBJECT
public:
    FolderRow(const Library::Root& root, const QString& name, std::function<void()> open,
              QWidget* parent = nullptr);

    const Library::Root& root() const { return m_root; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Library::Root m_root;
};

}  // namespace quorlen
