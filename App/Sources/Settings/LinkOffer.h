#pragma once

#include "Model/Library.h"
#include "Snapshot/FolderLink.h"

#include <QWidget>

#include <functional>

class QPushButton;

namespace quorlen {

// An offer under a watched folder's row to follow a symbolic link found inside it, so that
// the folder it points to is watched as a folder of its own.
class LinkOffer final : public QWidget {
    Q_OBJECT
public:
    LinkOffer(const FolderLink& link, const Library::Root& root, std::function<void()> follow,
              QWidget* parent = nullptr);

    QPushButton* button() const { return m_button; }

private:
    QPushButton* m_button;
};

}  // namespace quorlen
