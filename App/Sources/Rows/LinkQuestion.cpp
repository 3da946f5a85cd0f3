/*
 * Puts a link's address into a Yes or No box, shows the box without blocking and returns it; the
 * answer reaches the caller later through a callback.
 */
#include "Rows/LinkQuestion.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace quorlen::LinkQuestion {

QMessageBox* ask(QWidget* window, const QUrl& url, std::function<void()> yes)
{
    auto* question = new QMessageBox(
        QMessageBox::Question, QCoreApplication::translate("TaggedText", "Open Link"),
        QCoreApplication::translate("TaggedText", "Open %1?").arg(url.toDisplayString()),
        QMessageBox::Yes | QMessageBox::No, window);
    question->setObjectName(QStringLiteral("linkQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    // Escape or closing the window counts as No, and an empty `yes` is skipped.
    QObject::connect(question, &QMessageBox::finished, question, [question, yes = std::move(yes)] {
        if (question->clickedButton() == question->button(QMessageBox::Yes) && yes) yes();
    });
    question->open();
    return question;
}

}  // namespace quorlen::LinkQuestion
