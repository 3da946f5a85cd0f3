/*
 * Maps a tag name to its role by exact comparison, and the first rule that fits wins: whole words,
 * then a snooze word before a slash, then a priority, with `category` for the rest.
 */
#include "TagRole.h"

namespace quorlen {

const QSet<QString>& TagRole::snoozeNames()
{
    static const QSet<QString> names = {QStringLiteral("snooze"), QStringLiteral("snoozed"),
                                        QStringLiteral("future")};
    return names;
}

TagRole TagRole::make(QStringView name)
{
    const auto is = [name](std::initializer_list<const char16_t*> words) {
        for (const char16_t* word : words) {
            if (name == QStringView(word)) return true;
        }
        return false;
    };
    if (is({u"todo", u"todos"})) return Kind::todo;
    if (is({u"todone", u"todones"})) return Kind::todone;
    if (is({u"idea", u"ideas", u"ideation"})) return Kind::idea;
    if (is({u"principle", u"principles"})) return Kind::principle;
    if (is({u"bug", u"bugs"})) return Kind::bug;
    if (is({u"focus"})) return Kind::focus;
    if (is({u"snooze", u"snoozed", u"future"})) return Kind::snooze;
    if (is({u"fail"})) return Kind::fail;
    if (is({u"triage"})) return Kind::triage;
    if (const qsizetype slash = name.indexOf(u'/'); slash >= 0) {
        if (snoozeNames().contains(name.left(slash).toString())) return Kind::snooze;
    }
    // "p2" gives priority 2; "p7" gives none and falls through.
    if (const std::optional<Priority> priority = Priority::fromTag(name)) return *priority;
    return Kind::category;
}

}  // namespace quorlen
