#include "Welcome/TourAlert.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quorlen {

bool TourAlert::confirm(const QString& informative)
{
    QMessageBox box(QApplication::activeWindow());
    box.setIcon(QMessageBox::Warning);
    box.setText(u"Remove the tour?"_s);
    box.setInformativeText(informative);
    QPushButton* remove = box.addButton(u"Remove Tour"_s, QMessageBox::DestructiveRole);
    remove->setAutoDefault(false);
    QPushButton* cancel = box.addButton(u"Cancel"_s, QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    if (QWidget* window = QApplication::activeWindow()) window->activateWindow();
    box.exec();
    return box.clickedButton() == remove;
}

}  // namespace quorlen
