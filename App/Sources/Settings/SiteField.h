#pragma once

#include "Settings/SiteFields.h"

#include <QLineEdit>

#include <functional>

namespace quorlen {

// One text field of a site's page: Return and the loss of the focus commit what it holds (there
// is no Cancel), through the save rule, and it then shows what the rule leaves.
class SiteField final : public QLineEdit {
    Q_OBJECT
public:
    // `save` stores the typed text and answers what the field shows afterwards.
    SiteField(const QString& name, const QString& text, std::function<QString(const QString&)> save,
              QWidget* parent = nullptr);

    void commit();
    // Shows a stored value changed elsewhere, unless the field is being typed in.
    void follow(const QString& text);

private:
    std::function<QString(const QString&)> m_save;
};

}  // namespace quorlen
