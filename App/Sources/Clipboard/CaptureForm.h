#pragma once

#include "Clipboard/Chip.h"
#include "Clipboard/ClipboardController.h"

#include <QWidget>

#include <optional>

class QAbstractButton;
class QMenu;

namespace quorlen {

class CardField;
class EditCard;

// The inline card that turns a copy into a task or an idea at the top of a task file: one
// line of text filled from the copy, a Task or Idea choice and the file, chosen from the
// controller's candidates. The write is the controller's; the copy stays in the history.
class CaptureForm final : public QWidget {
    Q_OBJECT

public:
    CaptureForm(ClipboardEntry entry, ClipboardController& clipboard, QWidget* parent = nullptr);

    // The copy's result as one line: runs of white space become one space.
    static QString itemText(const QString& result);
    // The destination line of a file: the folder's name and " › " before the path, or the
    // path alone for a folder no longer open.
    QString destination(const RootPath& file) const;
    std::optional<RootPath> shownFile() const;
    QString note() const;
    void add();
    void cancel();
    void setIdea(bool idea);

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QAbstractButton* taskButton() const { return m_task; }
    QAbstractButton* ideaButton() const { return m_idea; }
    QMenu* menu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Shape {
        bool idea = false;
        QString destination;
        bool chooses = false;
        bool operator==(const Shape&) const = default;
    };
    void refresh();
    void build(const Shape& shape);
    void openMenu(QWidget* at);

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    bool m_ideaKind = false;
    std::optional<RootPath> m_file;
    std::optional<Shape> m_shape;
    EditCard* m_card = nullptr;
    CardField* m_field = nullptr;
    QWidget* m_kind = nullptr;
    Chip* m_task = nullptr;
    Chip* m_idea = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace quorlen
