/*
 * Turns a request for folders into a dialog and hands the answer to a callback. The function that
 * `dialog` returns can be kept and called again: each call builds a new dialog, opens it without
 * blocking and reports from its finished signal, so the caller carries on before there is an
 * answer.
 */
#include "Settings/FolderChooser.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorlen {

FolderChooser::Ask FolderChooser::dialog(QWidget* parent)
{
    // Guarded, since the returned function may outlive the widget; once that is gone, the dialog
    // goes over the active window instead.
    QPointer<QWidget> owner(parent);
    return [owner](const Request& request, std::function<void(std::optional<Answer>)> done) {
        QWidget* window = owner ? owner->window() : QApplication::activeWindow();
        auto* dialog = new QFileDialog(window, request.message, request.start);
        dialog->setObjectName(u"folderChooser"_s);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Set before the lookups below: the views and the grid layout exist only in the toolkit's
        // own dialog.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
        // The toolkit's folder mode picks one folder; its views take several.
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QLineEdit* name = nullptr;
        if (request.withName) {
            if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
                auto* row = new QWidget(dialog);
                row->setToolTip(
                    u"Adding one folder that is a project: the name it shows under. "
                    u"The folder keeps its own."_s);
                auto* line = new QHBoxLayout(row);
                line->setContentsMargins(16, 8, 16, 8);
                auto* label = new QLabel(u"Project name:"_s, row);
                name = new QLineEdit(row);
                name->setObjectName(u"projectName"_s);
                name->setPlaceholderText(u"The folder's name"_s);
                name->setAccessibleName(u"Project name"_s);
                name->setFixedWidth(220);
                label->setBuddy(name);
                line->addWidget(label);
                line->addWidget(name);
                line->addStretch(1);
                // The row count is the index of the next free row, so the name goes under
                // everything else, across all columns.
                grid->addWidget(row, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        // Null when no name row was asked for or the layout is no grid; the answer's name is then
        // empty.
        QPointer<QLineEdit> field(name);
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, field, done](int result) {
            if (result != QDialog::Accepted) return done(std::nullopt);
            done(Answer{dialog->selectedUrls(), field ? field->text() : QString()});
        });
        dialog->open();
    };
}

}  // namespace quorlen
