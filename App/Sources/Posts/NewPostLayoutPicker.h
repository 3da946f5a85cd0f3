#pragma once

#include "Sites/HugoNewPost.h"
#include "Sites/HugoSite.h"

#include <QComboBox>

namespace quorlen {

class Preferences;

// The Sites settings' choice of where a Hugo site's new posts go: as each section does, always
// in folders, or always as single files. It shows the stored layout and stores the one chosen
// under the site; matching each section stores nothing. Open forms follow at once.
class NewPostLayoutPicker final : public QComboBox {
    Q_OBJECT

public:
    NewPostLayoutPicker(const HugoSite& site, Preferences& preferences, QWidget* parent = nullptr);

    HugoNewPost::Layout layout() const;
    void choose(HugoNewPost::Layout layout);

private:
    void showStored();

    HugoSite m_site;
    Preferences& m_preferences;
};

}  // namespace quorlen
