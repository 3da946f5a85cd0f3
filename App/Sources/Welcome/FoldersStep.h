#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace quorlen {

class FolderDropBox;
class WelcomeFlow;
class WelcomeLabel;

// The welcome's first step: the folders to read, picked in the folder dialog or dropped on the
// box, each with its remove button; Continue goes on once there is one.
class FoldersStep final : public QWidget {
    Q_OBJECT
public:
    explicit FoldersStep(WelcomeFlow& flow, QWidget* parent = nullptr);

    // The button Return presses.
    QPushButton* defaultButton() const { return m_continue; }

signals:
    // The step's size may have changed.
    void resized();

private:
    void showFolders();

    WelcomeFlow& m_flow;
    QWidget* m_tiles;
    FolderDropBox* m_box;
    QVBoxLayout* m_rows;
    WelcomeLabel* m_line;
    QPushButton* m_addFolder;
    QPushButton* m_continue;
};

}  // namespace quorlen
