#pragma once

#include <QWidget>

class QPushButton;

namespace quorlen {

class Library;
class Preferences;
class WelcomeFlow;

// The welcome's second step: three reading defaults, stored the moment they change, then Scan
// Folders, which hands the chosen folders to the library and moves on to the count.
class DefaultsStep final : public QWidget {
    Q_OBJECT
public:
    DefaultsStep(WelcomeFlow& flow, Library& library, Preferences& preferences,
                 QWidget* parent = nullptr);

    QPushButton* defaultButton() const { return m_scan; }

private:
    QPushButton* m_scan;
};

}  // namespace quorlen
