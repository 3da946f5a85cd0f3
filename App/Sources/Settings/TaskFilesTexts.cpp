/*
 * Turns task-file settings into the words shown on their rows. The shape and kind tables serve
 * both as the choices on offer and as the source of the titles that note puts together. Nothing
 * here keeps changing state: each text follows from its arguments and fixed tables.
 */
#include "Settings/TaskFilesTexts.h"

#include "Parsers/TaskFormat.h"

using namespace Qt::StringLiterals;

namespace quorlen {

const std::vector<std::pair<TaskShape, QString>>& TaskFilesTexts::shapes()
{
    static const std::vector<std::pair<TaskShape, QString>> table{
        {TaskShape::checkboxList, u"Checkbox list"_s},
        {TaskShape::headerReport, u"Header report"_s},
        {TaskShape::taggedLines, u"Tagged lines"_s},
        {TaskShape::plan, u"Plan"_s},
    };
    return table;
}

const std::vector<std::pair<ItemKind, QString>>& TaskFilesTexts::kinds()
{
    static const std::vector<std::pair<ItemKind, QString>> table{
        {ItemKind::todo, u"Tasks"_s},
        {ItemKind::idea, u"Ideas"_s},
        {ItemKind::principle, u"Principles"_s},
        {ItemKind::bug, u"Bugs"_s},
    };
    return table;
}

QString TaskFilesTexts::shapeTitle(TaskShape shape)
{
    for (const auto& [one, title] : shapes())
        if (one == shape) return title;
    // A shape missing from the table shows its raw value, so the title still tells which one it
    // is.
    return toRaw(shape);
}

QString TaskFilesTexts::kindTitle(ItemKind kind)
{
    for (const auto& [one, title] : kinds())
        if (one == kind) return title;
    // Triage items are tasks still to be sorted.
    return u"Tasks"_s;
}

QString TaskFilesTexts::wellKnownNote(WellKnownFile file, const QSet<WellKnownFile>& off)
{
    if (off.contains(file)) return u"Read as a plain note."_s;
    const QStringList& all = names(file);
    if (all.size() < 2) return shape(file);
    // The first name is already the row's title, so only the others are listed. Names A.md, B.md
    // and C.md end in "also B.md, C.md".
    return shape(file) + u" · also "_s + all.mid(1).join(u", "_s);
}

QString TaskFilesTexts::wellKnownName(WellKnownFile file)
{
    return u"Read "_s + names(file).value(0) + u" as "_s + shape(file);
}

QString TaskFilesTexts::glob(const RootConfig::TaskEntry& entry)
{
    return entry.glob.value_or(u"(no glob)"_s);
}

std::optional<QString> TaskFilesTexts::problem(const RootConfig::TaskEntry& entry)
{
    if (!entry.problem) return std::nullopt;
    QString sentence = *entry.problem;
    // The check matters because an empty sentence has no first character to capitalise.
    if (!sentence.isEmpty()) sentence[0] = sentence[0].toUpper();
    return sentence + u" · line "_s + QString::number(entry.problemLine() + 1);
}

QString TaskFilesTexts::note(const RootConfig::TaskEntry& entry)
{
    if (!entry.format) return QString();
    // A reader holding something other than a TaskShape has no title in the table. Otherwise the
    // plan shape with the bug kind gives "Plan · Bugs".
    if (!std::holds_alternative<TaskShape>(entry.format->reader)) return u"Custom pattern"_s;
    return shapeTitle(std::get<TaskShape>(entry.format->reader)) + u" · "_s +
           kindTitle(entry.format->kind);
}

TaskFilesTexts::Control TaskFilesTexts::control(const RootConfig::TaskEntry& entry)
{
    // Asked first, so an entry that lacks a shape offers the choice of one even if it also has a
    // problem set.
    if (entry.needsShape()) return Control::readAs;
    if (entry.pattern || entry.problem) return Control::editInFile;
    return Control::none;
}

QString TaskFilesTexts::empty(bool hasConfig)
{
    return hasConfig ? u"No formats of its own."_s : u"No .quorlen.toml yet. + adds one."_s;
}

}  // namespace quorlen
