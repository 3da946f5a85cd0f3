/*
 * Turns the facts of a many-task focus into its texts by plain functions that keep no state; both
 * the detail line and the screen reader's label build on `count`.
 */
#include "Today/FileFocusText.h"

#include <QStringList>

namespace quorlen::FileFocusText {

QString count(const FileFocusFacts& facts)
{
    QString made = facts.open == 0 ? QStringLiteral("no") : QString::number(facts.open);
    made += QStringLiteral(" open ");
    made += facts.open == 1 ? QStringLiteral("task") : QStringLiteral("tasks");
    // The tail is left out when the number of files is unset or 0; 0 open tasks with 1 file gives
    // "no open tasks in 1 file".
    if (facts.files && *facts.files > 0)
        made += QStringLiteral(" in %1 %2")
                    .arg(*facts.files)
                    .arg(*facts.files == 1 ? QStringLiteral("file") : QStringLiteral("files"));
    return made;
}

QString detail(const FileFocusFacts& facts)
{
    QStringList parts;
    parts << (facts.tests ? facts.tests->join(QStringLiteral(", ")) : count(facts));
    if (!facts.place.isEmpty()) parts << facts.place;
    if (facts.source && !facts.source->isEmpty()) parts << *facts.source;
    return parts.join(QStringLiteral(" · "));
}

QString icon(const FileFocusFacts& facts)
{
    // The order decides when several facts are set: files win over tests, and tests over a
    // heading.
    if (facts.files) return QStringLiteral("folder");
    if (facts.tests) return QStringLiteral("flask");
    if (facts.heading) return QStringLiteral("list.bullet");
    return QStringLiteral("doc.text");
}

QString accessibleLabel(const FileFocusFacts& facts)
{
    QString made = QStringLiteral("Focus: %1, %2").arg(facts.title, count(facts));
    if (facts.next && facts.nextLine) made += QStringLiteral(". Next: ") + *facts.next;
    return made;
}

}  // namespace quorlen::FileFocusText
