#pragma once

#include "Model/Library.h"
#include "Settings/FolderChooser.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace quorlen {

class CappedList;
class PlusMinus;
class SurfaceRows;
class Updating;

// The "Ignored paths" section of a folder's page: the patterns of the folder's settings file,
// with adding (typed or chosen folders), editing in place, removing, and an offer for each git
// submodule nothing lists yet. Every change is one undoable edit of the file through the
// library; while it is written the list already shows its outcome.
class IgnoresSection final : public QWidget {
    Q_OBJECT
public:
    // The patterns shown: the file's, as the pending edit will leave them.
    static QStringList shown(const RootInfo& info,
                             const std::optional<Library::IgnoreEdit>& pending);
    // The submodules offered: those neither a project of the folder nor listed already.
    static QStringList offered(const RootInfo& info, const Library::Snapshot& full,
                               const QStringList& shown);
    // The patterns for folders chosen in the dialog, and the sentence for those that are not
    // inside the watched folder (the folder itself included).
    struct Chosen {
        QStringList patterns;
        std::optional<QString> refusal;
        bool operator==(const Chosen&) const = default;
    };
    static Chosen chosen(const QUrl& folder, const QList<QUrl>& picked);

    IgnoresSection(const Library::Root& root, Library& library, FolderChooser::Ask choose,
                   QWidget* parent = nullptr);

    void setRoot(const Library::Root& root);
    const QStringList& patterns() const { return m_shown; }
    const std::optional<QString>& selection() const { return m_selection; }
    const std::optional<QString>& refusal() const { return m_refusal; }
    QLineEdit* field() const { return m_field; }
    QToolButton* addButton() const { return m_add; }
    QToolButton* removeButton() const { return m_remove; }

    void addPattern();
    void startEditing(const QString& pattern);
    void select(const QString& pattern);
    void chooseFolders();
    void change(const QStringList& adding, const QStringList& removing);

private:
    std::optional<Library::IgnoreEdit> pending() const;
    void follow();
    void explain();
    void rebuild();
    QWidget* patternRow(const QString& pattern);
    QWidget* submoduleRow(const QString& path);
    QLineEdit* makeField(const QString& prompt);
    void commitNew();
    void commitEdit(const QString& old);
    void closeField();
    bool eventFilter(QObject* watched, QEvent* event) override;

    Library::Root m_root;
    Library& m_library;
    FolderChooser::Ask m_choose;
    std::optional<QString> m_selection;
    std::optional<QString> m_refusal;
    std::optional<QString> m_editing;
    bool m_newPattern = false;

    QStringList m_shown;
    QStringList m_offered;
    QLabel* m_explain;
    Updating* m_updating;
    SurfaceRows* m_surface;
    QWidget* m_content = nullptr;
    QLineEdit* m_field = nullptr;
    PlusMinus* m_plusMinus;
    QToolButton* m_add;
    QToolButton* m_remove;
    QLabel* m_refusalLine;
    QVBoxLayout* m_offers;
};

}  // namespace quorlen
