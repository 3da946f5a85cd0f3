#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;

namespace quorlen {

// One row of a settings group that is not a switch: its label (with an optional caption under
// it, smaller, in the secondary colour) on the left, its control on the right. The control is
// named for assistive technologies by the label unless it has a name of its own.
class SettingsRow final : public QWidget {
    Q_OBJECT
public:
    SettingsRow(const QString& label, std::optional<QString> caption, QWidget* control,
                QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QLabel* captionLabel() const { return m_caption; }
    QWidget* control() const { return m_control; }
    // Ends the label with a "More about this" button explaining `text`.
    void addInfo(const QString& text);
    // Shows `aside` (a status dot) after the label, in place of the one before; none takes it
    // away.
    void setAside(QWidget* aside);
    QWidget* aside() const { return m_aside; }
    // Puts a further control beside the first, on its right.
    void addControl(QWidget* control);

private:
    QHBoxLayout* m_labelLine;
    QHBoxLayout* m_controls;
    QLabel* m_label;
    QLabel* m_caption = nullptr;
    QWidget* m_control;
    QWidget* m_aside = nullptr;
};

}  // namespace quorlen
