#pragma once

#include "Settings/SettingsTab.h"

#include <QWidget>

namespace quorlen {

// The content of a pane whose own settings this build does not have yet: its card, and a line
// that says so.
class PlaceholderPane final : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderPane(SettingsTab tab, QWidget* parent = nullptr);
};

}  // namespace quorlen
