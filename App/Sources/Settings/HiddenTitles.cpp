/*
 * Turns stored names into words for the user and works out changed ignore lists. The functions
 * keep no state and leave their arguments alone; withIgnore() returns no list when there is
 * nothing to add, so a caller can tell that from a change.
 */
#include "Settings/HiddenTitles.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString HiddenTitles::check(const QString& stored)
{
    static const QString oneFile = u"missingSetup:"_s;
    // The colon is part of the prefix: "missingSetup:README" reads "No README.md", while plain
    // "missingSetup" goes on to its general title below.
    if (stored.startsWith(oneFile)) {
        const QString file = stored.mid(oneFile.size());
        return u"No "_s + file + (file == u"LICENSE"_s ? QString() : u".md"_s);
    }
    if (stored == u"recency"_s) return u"Activity"_s;
    if (stored == u"docDrift"_s) return u"Docs may be out of date"_s;
    if (stored == u"missingSetup"_s) return u"Missing setup files"_s;
    return stored;
}

QString HiddenTitles::tag(const QString& tag)
{
    return u"#"_s + tag;
}

std::optional<QString> HiddenTitles::ignoreNote(const QString& entry)
{
    if (entry == u".*"_s) return u"Dot folders"_s;
    return std::nullopt;
}

std::optional<QStringList> HiddenTitles::withIgnore(const QStringList& ignores,
                                                    const QString& typed)
{
    // Horizontal white space only: a line break typed into the entry stays.
    const auto horizontal = [](QChar c) {
        return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar(0x2028) &&
               c != QChar(0x2029) && c != u'\v' && c != u'\f' && c != QChar(0x85);
    };
    // The range runs from start up to but not including end; for blank text the two meet and the
    // entry comes out empty.
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && horizontal(typed[start])) ++start;
    while (end > start && horizontal(typed[end - 1])) --end;
    const QString entry = typed.mid(start, end - start);
    // The comparison is exact and follows the trimming, so " build/ " is refused when "build/" is
    // listed but "Build/" is not.
    if (entry.isEmpty() || ignores.contains(entry)) return std::nullopt;
    QStringList added = ignores;
    added << entry;
    return added;
}

QStringList HiddenTitles::withoutIgnore(const QStringList& ignores, const QString& entry)
{
    QStringList kept;
    for (const QString& each : ignores)
        if (each != entry) kept << each;
    return kept;
}

}  // namespace quorlen
