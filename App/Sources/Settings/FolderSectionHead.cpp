/*
 * Lays out a section's title line and the explanation under it in the caller's column, and returns
 * the two parts that change later. The returned struct only points at them: `owner` deletes the
 * widgets, so it mustn't be used after `owner` is gone.
 */
#include "Settings/FolderSectionHead.h"

#include "Settings/GroupExplanation.h"
#include "Settings/GroupOutlines.h"
#include "Settings/SettingsType.h"
#include "Settings/Updating.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorlen {

FolderSectionHead FolderSectionHead::add(QVBoxLayout& column, const QString& title,
                                         const QString& explanation, QWidget* owner)
{
    const int inset = int(GroupOutlines::margin);
    auto* heading = new QHBoxLayout;
    heading->setContentsMargins(inset, 0, inset, 0);
    auto* label = new QLabel(title, owner);
    QFont bold = label->font();
    bold.setPointSizeF(SettingsType::settings(14));
    bold.setWeight(QFont::DemiBold);
    label->setFont(bold);
    heading->addWidget(label);
    // The stretch takes the spare width, which pushes the mark to the end of the line.
    heading->addStretch(1);
    FolderSectionHead head;
    head.updating = new Updating(owner);
    heading->addWidget(head.updating);
    column.addLayout(heading);
    head.explanation = new GroupExplanation(explanation, owner);
    head.explanation->setContentsMargins(inset, 0, inset, 0);
    column.addWidget(head.explanation);
    return head;
}

}  // namespace quorlen
