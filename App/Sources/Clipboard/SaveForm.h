#pragma once

#include "Clipboard/ClipboardController.h"

#include <QWidget>

#include <optional>

class QMenu;

namespace quorlen {

class CardField;
class EditCard;

// The inline card that keeps a copy as a section of a reference file: the section's title,
// filled from the copy, and the place, the tab's project or, for all copies, a watched folder
// the user may pick. The write is the controller's; the copy stays in the history.
class SaveForm final : public QWidget {
    Q_OBJECT

public:
    SaveForm(ClipboardEntry entry, ClipboardController& clipboard, std::optional<RootPath> scope,
             QWidget* parent = nullptr);

    std::optional<RootPath> place() const;
    // The place's name in the texts: the project's scope name or "This project"; for all
    // copies the folder's path with "~", or "This folder".
    QString name() const;
    QString destination() const;
    QString note() const;
    QString verb() const;
    void save();
    void cancel();

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QMenu* menu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Shape {
        QString destination;
        bool chooses = false;
        QString verb;
        bool operator==(const Shape&) const = default;
    };
    QString homed(const QString& folder) const;
    QString title() const;
    void refresh();
    void build(const Shape& shape);
    void openMenu(QWidget* at);

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    std::optional<RootPath> m_scope;
    std::optional<QString> m_chosen;
    std::optional<Shape> m_shape;
    EditCard* m_card = nullptr;
    CardField* m_field = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace quorlen
