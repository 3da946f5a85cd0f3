/*
 * Builds one row of the task format list, entirely in its constructor. The entry is read through
 * TaskFilesTexts, which supplies the glob, the note or problem, and the kind of control, so the
 * row itself decides only layout and colour. The entry is not kept, so showing a changed entry
 * takes a new row. Choices made in the row leave through the Actions callbacks: picking goes
 * through SelectableRow, the other two through the control's own signals.
 */
#include "Settings/FormatRow.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"
#include "Settings/TaskFilesTexts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

// Only the pick member is moved out of actions here, so readAs and edit are still intact when the
// body copies them into its lambdas.
FormatRow::FormatRow(const RootConfig::TaskEntry& entry, bool selected, Actions actions,
                     QWidget* parent)
    : SelectableRow(u"formatRow"_s, selected, std::move(actions.pick), parent)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_glob = new QLabel(TaskFilesTexts::glob(entry), this);
    m_glob->setObjectName(u"formatGlob"_s);
    m_glob->setTextFormat(Qt::PlainText);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(SettingsType::settings(13));
    m_glob->setFont(mono);
    column->addWidget(m_glob);
    const std::optional<QString> problem = TaskFilesTexts::problem(entry);
    // value_or evaluates its argument in either case, so note() is called even for an entry with a
    // problem and must cope with one.
    m_note = new QLabel(problem.value_or(TaskFilesTexts::note(entry)), this);
    m_note->setObjectName(u"formatNote"_s);
    m_note->setTextFormat(Qt::PlainText);
    QFont small = m_note->font();
    small.setPointSizeF(SettingsType::settings(12));
    m_note->setFont(small);
    QPalette colours = m_note->palette();
    colours.setColor(QPalette::WindowText,
                     chromeColor(*this, problem ? Palette::Name::terracotta : Palette::Name::dim));
    m_note->setPalette(colours);
    column->addWidget(m_note);
    line->addLayout(column, 1);
    // Read from the finished labels, so a screen reader hears the glob, a comma, and then the same
    // note or problem that is on screen.
    setAccessibleName(m_glob->text() + u", "_s + m_note->text());

    switch (TaskFilesTexts::control(entry)) {
        case TaskFilesTexts::Control::readAs: {
            auto* menuButton = new QToolButton(this);
            menuButton->setObjectName(u"readAs"_s);
            menuButton->setText(u"Read as…"_s);
            menuButton->setAccessibleName(u"Read as…"_s);
            menuButton->setPopupMode(QToolButton::InstantPopup);
            menuButton->setFocusPolicy(Qt::StrongFocus);
            auto* menu = new QMenu(menuButton);
            menu->setObjectName(u"readAsMenu"_s);
            for (const auto& [shape, title] : TaskFilesTexts::shapes()) {
                const TaskShape chosen = shape;
                // The callback and the shape are captured by value because actions and the loop
                // variables are gone by the time the menu is used.
                menu->addAction(title, this, [readAs = actions.readAs, chosen] {
                    // Calling an empty std::function throws, so an unset callback makes the choice
                    // do nothing.
                    if (readAs) readAs(chosen);
                });
            }
            menuButton->setMenu(menu);
            m_control = menuButton;
            break;
        }
        case TaskFilesTexts::Control::editInFile: {
            auto* button = new QPushButton(u"Edit in File…"_s, this);
            button->setObjectName(u"editInFile"_s);
            button->setToolTip(u"Open this entry in the folder's settings file"_s);
            button->setAccessibleName(u"Edit in File…"_s);
            connect(button, &QPushButton::clicked, this, [edit = actions.edit] {
                if (edit) edit();
            });
            m_control = button;
            break;
        }
        case TaskFilesTexts::Control::none:
            break;
    }
    // With Control::none m_control is still null, and the text column takes the full width.
    if (m_control) line->addWidget(m_control, 0, Qt::AlignVCenter);
}

}  // namespace quorlen
