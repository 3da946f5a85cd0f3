/*
 * Ties each built-in kind of task file to its raw string, its file names and a short description.
 * matches decides whether a path belongs to a kind by passing that kind's names to isNamed, which
 * looks at the last path component alone. The raw strings are separate from the file names, so
 * either can be extended without touching the other.
 */
#include "WellKnownFile.h"

#include <array>

namespace quorlen {

namespace {

// fromRaw searches this array and allCases exposes it, so a new kind has to be added here as well
// as to the switches.
constexpr std::array kAllFiles = {WellKnownFile::plan, WellKnownFile::bugs, WellKnownFile::todo,
                                  WellKnownFile::ideas, WellKnownFile::tests};

char16_t asciiLower(char16_t c)
{
    // Shifts A to Z onto a to z, so "M" becomes "m"; a letter such as "Ä" is returned unchanged
    // and therefore only equals itself.
    return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c;
}

// Comparing UTF-16 code units gives the same answer as comparing UTF-8 bytes (one encoding maps
// one-to-one onto the other, and ASCII stays ASCII in both) without encoding every path.
bool equalIgnoringAsciiCase(QStringView a, QStringView b)
{
    // The sizes must agree before the loop, which uses one index for both texts.
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode())) return false;
    }
    return true;
}

}  // namespace

QString toRaw(WellKnownFile file)
{
    switch (file) {
        case WellKnownFile::plan:
            return QStringLiteral("plan");
        case WellKnownFile::bugs:
            return QStringLiteral("bugs");
        case WellKnownFile::todo:
            return QStringLiteral("todo");
        case WellKnownFile::ideas:
            return QStringLiteral("ideas");
        case WellKnownFile::tests:
            return QStringLiteral("tests");
    }
    return {};
}

template <>
std::optional<WellKnownFile> fromRaw<WellKnownFile>(QStringView raw)
{
    for (const WellKnownFile file : kAllFiles) {
        if (raw == toRaw(file)) return file;
    }
    return std::nullopt;
}

template <>
std::span<const WellKnownFile> allCases<WellKnownFile>()
{
    return kAllFiles;
}

const QStringList& names(WellKnownFile file)
{
    // The lists are built once, on the first call, and live in static storage, so the returned
    // references stay valid after the function ends.
    static const QStringList plan = {QStringLiteral("PLAN.md")};
    static const QStringList bugs = {QStringLiteral("BUGS.md"), QStringLiteral("ISSUES.md")};
    static const QStringList todo = {QStringLiteral("TODO.md"), QStringLiteral("TODOS.md")};
    static const QStringList ideas = {QStringLiteral("IDEAS.md")};
    static const QStringList tests = {QStringLiteral("TESTING.md"), QStringLiteral("TESTS.md"),
                                      QStringLiteral("TEST.md")};
    switch (file) {
        case WellKnownFile::plan:
            return plan;
        case WellKnownFile::bugs:
            return bugs;
        case WellKnownFile::todo:
            return todo;
        case WellKnownFile::ideas:
            return ideas;
        case WellKnownFile::tests:
            return tests;
    }
    return tests;
}

QString shape(WellKnownFile file)
{
    switch (file) {
        case WellKnownFile::plan:
            return QStringLiteral("Plan: phases and their items");
        case WellKnownFile::bugs:
            return QStringLiteral("Bugs");
        case WellKnownFile::todo:
            return QStringLiteral("Tasks");
        case WellKnownFile::ideas:
            return QStringLiteral("Ideas");
        case WellKnownFile::tests:
            return QStringLiteral("Tests");
    }
    return {};
}

bool matches(WellKnownFile file, QStringView path)
{
    return isNamed(path, names(file));
}

bool isNamed(QStringView path, const QStringList& names)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    // Without a slash lastIndexOf gives -1, so mid starts at 0 and the whole path is the file
    // name. A path ending in "/" leaves an empty name, which equals none of the built-in names.
    const QStringView fileName = path.mid(slash + 1);
    for (const QString& name : names) {
        if (equalIgnoringAsciiCase(fileName, name)) return true;
    }
    return false;
}

}  // namespace quorlen
