#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace quorlen {

class CappedList;
class PlusMinus;
class Preferences;
class SettingsNav;

// The fold of folder names and patterns never treated as sites: closed at first, opened by its
// header or by the settings search, with adding (typed, committed by Return, dropped by
// Escape) and removing the selected entry. Its state lives only as long as the fold.
class NotSitesFold final : public QWidget {
    Q_OBJECT
public:
    NotSitesFold(Preferences& preferences, SettingsNav& nav, QWidget* parent = nullptr);

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    const std::optional<QString>& selection() const { return m_selection; }
    QToolButton* header() const { return m_header; }
    QLabel* countLabel() const { return m_count; }
    QLineEdit* field() const { return m_field; }
    PlusMinus* plusMinus() const { return m_plusMinus; }

    void startEntry();
    void commit();
    void remove();
    void select(const QString& entry);

private:
    void unfold();
    void rebuild();

    Preferences& m_preferences;
    SettingsNav& m_nav;
    bool m_open = false;
    std::optional<QString> m_selection;
    QToolButton* m_header;
    QLabel* m_count;
    QWidget* m_body;
    CappedList* m_list = nullptr;
    QLineEdit* m_field;
    PlusMinus* m_plusMinus;
};

}  // namespace quorlen
