#pragma once

#include "Settings/SettingsForm.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class QProgressBar;

namespace quorlen {

class CappedList;
class Library;
class PlusMinus;
class Preferences;

// The Advanced pane: what is never read in any folder, whether git's ignore files count, what
// the user put away, and two ways to start over (read every folder again, reset the panel).
class AdvancedSettings final : public SettingsForm {
    Q_OBJECT
public:
    AdvancedSettings(Library& library, std::function<void()> resetPanel, Preferences& preferences,
                     QWidget* parent = nullptr);

    CappedList* ignores() const { return m_ignores; }
    QLineEdit* newIgnore() const { return m_field; }
    PlusMinus* plusMinus() const { return m_plusMinus; }
    std::optional<QString> selection() const { return m_selection; }
    // The reset confirmation while it is showing.
    QMessageBox* confirmation() const { return m_confirmation; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addIgnores();
    void addGit();
    void addStartOver();
    void showIgnores();
    void select(const std::optional<QString>& entry);
    void openField();
    void closeField();
    void commitIgnore();
    void removeIgnore();
    void confirmReset();

    Library& m_library;
    std::function<void()> m_resetPanel;
    Preferences& m_preferences;
    CappedList* m_ignores = nullptr;
    QLineEdit* m_field = nullptr;
    PlusMinus* m_plusMinus = nullptr;
    std::optional<QString> m_selection;
    QPushButton* m_readAgain = nullptr;
    QProgressBar* m_reading = nullptr;
    QPointer<QMessageBox> m_confirmation;
};

}  // namespace quorlen
