#include "Welcome/TourAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quorlen {

void TourAlert::confirm(const QString& informative, std::function<void(bool)> answer)
{
    QWidget* over = QApplication::activeWindow();
    auto* box = new QMessageBox(over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(u"removeTourAlert"_s);
    box->setIcon(QMessageBox::Warning);
    box->setText(u"Remove the tour?"_s);
    box->setInformativeText(informative);
    QPushButton* remove = box->addButton(u"Remove Tour"_s, QMessageBox::DestructiveRole);
    remove->setAutoDefault(false);
    QPushButton* cancel = box->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // Modal to its window only, and shown without a nested event loop, so the panel's own
    // timers and the index keep running while it waits.
    box->setWindowModality(over ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, remove, answer = std::move(answer)] {
        if (answer) answer(box->clickedButton() == remove);
    });
    if (over) over->activateWindow();
    box->open();
}

}  // namespace quorlen
