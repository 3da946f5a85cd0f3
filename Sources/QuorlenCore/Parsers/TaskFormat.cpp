/*
 * Chooses how a file is read from its path alone. Lookup runs through three layers: custom formats
 * match by glob against the whole path, built-in ones by plain file name, and the fallback takes
 * whatever is left. The built-in table and the changelog names are built on first use and shared
 * afterwards, while resolve hands out copies.
 */
#include "Parsers/TaskFormat.h"

namespace quorlen {

namespace {

TaskFormat detecting(const char* name, TaskShape shape, ItemKind kind)
{
    TaskFormat format(Glob(QString::fromLatin1(name)), shape, kind);
    format.detectsHeaderReport = true;
    return format;
}

// Same code units, except that ASCII letters compare without case.
bool sameNameIgnoringAsciiCase(QStringView a, QStringView b)
{
    // Both loops below index the two names together, so equal length has to be settled first.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const std::vector<TaskFormat>& TaskFormat::builtIn()
{
    // PLAN.md has its own shape and is the one entry made without header-report detection.
    static const std::vector<TaskFormat> formats = {
        TaskFormat(Glob(QStringLiteral("PLAN.md")), TaskShape::plan, ItemKind::todo),
        detecting("BUGS.md", TaskShape::checkboxList, ItemKind::bug),
        detecting("ISSUES.md", TaskShape::checkboxList, ItemKind::bug),
        detecting("TODO.md", TaskShape::checkboxList, ItemKind::todo),
        detecting("TODOS.md", TaskShape::checkboxList, ItemKind::todo),
        detecting("IDEAS.md", TaskShape::checkboxList, ItemKind::idea),
        detecting("TESTING.md", TaskShape::checkboxList, ItemKind::todo),
        detecting("TESTS.md", TaskShape::checkboxList, ItemKind::todo),
        detecting("TEST.md", TaskShape::checkboxList, ItemKind::todo),
    };
    return formats;
}

const QStringList& TaskFormat::changelogNames()
{
    static const QStringList names = {QStringLiteral("CHANGELOG.md"), QStringLiteral("CHANGES.md"),
                                      QStringLiteral("HISTORY.md")};
    return names;
}

TaskFormat TaskFormat::fallback()
{
    return TaskFormat(Glob(QStringLiteral("**")), TaskShape::taggedLines, ItemKind::todo);
}

TaskFormat TaskFormat::resolve(QStringView path, std::span<const TaskFormat> custom,
                               const QSet<WellKnownFile>& off)
{
    for (const TaskFormat& format : custom) {
        if (format.glob.matches(path)) return format;
    }
    // A switched-off name must return here: going on would let the built-in table below claim it
    // again.
    for (const WellKnownFile file : off) {
        if (isNamed(path, names(file))) return fallback();
    }
    const QStringView name = Glob::fileName(path);
    for (const TaskFormat& format : builtIn()) {
        if (sameNameIgnoringAsciiCase(name, format.glob.pattern)) return format;
    }
    return fallback();
}

bool TaskFormat::isChangelog(QStringView path, std::span<const TaskFormat> custom)
{
    // A custom format that matches takes the file over, even one named CHANGELOG.md.
    for (const TaskFormat& format : custom) {
        if (format.glob.matches(path)) return false;
    }
    const QStringView name = Glob::fileName(path);
    for (const QString& changelog : changelogNames()) {
        if (sameNameIgnoringAsciiCase(name, changelog)) return true;
    }
    return false;
}

}  // namespace quorlen
