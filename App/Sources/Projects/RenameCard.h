#pragma once

#include "Paths/RootPath.h"
#include "Projects/ProjectNameCheck.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

class CardField;
class EditCard;
class Library;
class QuietButton;

// The inline card that gives a project a name of the user's choice: seeded with the current
// name (all of it selected), checked against the other projects and the panel's own names at
// every keystroke, saved through the library. The folder and its files stay as they are.
class RenameCard final : public QWidget {
    Q_OBJECT

public:
    // `close` ends the rename (the owner clears its target).
    RenameCard(RootPath project, Library& library, std::function<void()> close,
               QWidget* parent = nullptr);

    // None when there is no snapshot or the project is not in it: the card draws nothing.
    static RenameCard* make(const RootPath& project, Library& library, std::function<void()> close,
                            QWidget* parent);

    QString text() const;
    void setText(const QString& text);
    const ProjectNameCheck& verdict() const { return m_verdict; }
    // The verb button or Return: nothing for a refused name.
    void submit();
    void useFolderName();
    void cancel();

    EditCard* card() const { return m_card; }
    CardField* field() const { return m_field; }
    QuietButton* folderNameButton() const { return m_folderName; }
    // The note and the refusal line as shown (empty when hidden).
    QString note() const;
    QString refusal() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void check();
    void showRefusal(const QString& text);

    RootPath m_project;
    Library& m_library;
    std::function<void()> m_close;
    ProjectNameCheck m_verdict;
    EditCard* m_card = nullptr;
    CardField* m_field = nullptr;
    QuietButton* m_folderName = nullptr;
    bool m_scrolled = false;
};

}  // namespace quorlen
