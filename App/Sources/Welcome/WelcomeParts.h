#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QToolButton;
class QWidget;

namespace quorlen {
class SettingsSwitch;
}

namespace quorlen {

// The small pieces every step of the welcome is made of: a step's heading with the line under
// it, a dim note, the row of buttons that ends a step, and the round remove button of a row.
namespace WelcomeParts {

// The heading (20-point semibold) and its line (14-point dim), 4 points apart.
QWidget* title(const QString& title, const QString& sub, QWidget* parent);
// 12-point dim text that wraps.
QWidget* note(const QString& text, QWidget* parent);
// The row that ends a step: the buttons at its trailing edge, 8 points apart, 4 points below
// the step's other parts.
QHBoxLayout* buttons(QBoxLayout& column);
// A button of that row with its tooltip.
QPushButton* button(QHBoxLayout& row, const QString& title, const QString& tip, QWidget* parent);
// A borderless minus-in-a-circle button in a 24-point square.
QToolButton* removeButton(const QString& accessibleName, QWidget* parent);
// One setting with a switch: its title (14-point) and optional detail (12-point dim) on the
// leading side, the switch at the trailing edge, named by the title. `row` receives the row.
SettingsSwitch* switchRow(const QString& title, const std::optional<QString>& detail,
                          QWidget* parent, QWidget** row);
// A path as the welcome shows it: the home folder as "~".
QString path(const QString& localPath);

}  // namespace WelcomeParts

}  // namespace quorlen
