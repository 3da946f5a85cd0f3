#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

namespace quorlen {

// Keeps the keyboard on the same control when a view is built again. Made before the old view
// goes, it notes where Tab had put the keyboard inside it (the classes and object names down to
// the control, and which of its like siblings each is) and takes the keyboard off, so that Qt
// does not hand it to whatever control follows once the old view is hidden. `restore` puts it
// on the control at the same place in the new view, once the new view shows. Nothing is carried
// when the keyboard was not brought there by Tab.
class FocusCarry {
public:
    explicit FocusCarry(const QWidget* from);

    bool carries() const { return !m_path.empty(); }
    void restore(QWidget* into) const;

private:
    struct Step {
        QByteArray className;
        QString objectName;
        int index = 0;
    };

    std::vector<Step> m_path;
};

}  // namespace quorlen
