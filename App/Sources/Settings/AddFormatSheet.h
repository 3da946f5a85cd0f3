#pragma once

#include "Model/ItemKind.h"
#include "Model/TaskShape.h"
#include "Settings/MatchNote.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorlen {

// The sheet over the settings window that adds a task format to a folder: the glob, with the
// folder's indexed files it matches shown as it is typed, how the files are read and what their
// items are. It writes nothing itself: "Add Format" hands the trimmed glob on.
class AddFormatSheet final : public QDialog {
    Q_OBJECT
public:
    using Add = std::function<void(const QString& glob, TaskShape shape, ItemKind kind)>;

    // `creates`: the folder has no settings file yet, so adding makes one.
    AddFormatSheet(const QUrl& folder, bool creates, Add add, QWidget* parent = nullptr);

    // The folder's indexed paths, in the index's order; they may come after the sheet opened.
    void setPaths(const QStringList& paths);

    QLineEdit* globField() const { return m_glob; }
    QLabel* matchLabel() const { return m_match; }
    QComboBox* shapeMenu() const { return m_shape; }
    QComboBox* kindMenu() const { return m_kind; }
    QPushButton* addButton() const { return m_add; }
    QLabel* createsLabel() const { return m_creates; }

private:
    void globChanged();
    void confirm();

    Add m_addAction;
    MatchNote m_note;
    QStringList m_paths;
    QLineEdit* m_glob;
    QLabel* m_match;
    QComboBox* m_shape;
    QComboBox* m_kind;
    QLabel* m_creates = nullptr;
    QPushButton* m_add;
};

}  // namespace quorlen
