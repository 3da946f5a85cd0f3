/*
 * Turns what a site is and what was typed into the words and values its settings page uses. The
 * functions keep no state and write nothing: a save rule returns the value to store beside the
 * text to show, and the caller does the storing. An absent stored value means the entry goes,
 * which is different from storing an empty string.
 */
#include "Settings/SiteFields.h"

#include "Parsers/PostFacts.h"
#include "Settings/DisplayPath.h"
#include "Settings/MatchNote.h"

using namespace Qt::StringLiterals;

namespace quorlen {

QString SiteFields::systemName(SiteSystem system)
{
    switch (system) {
        case SiteSystem::hugo:
            return u"Hugo"_s;
        case SiteSystem::markdown:
            return u"Markdown blog"_s;
        case SiteSystem::jekyll:
            return u"Jekyll"_s;
        case SiteSystem::hexo:
            return u"Hexo"_s;
        case SiteSystem::eleventy:
            return u"Eleventy"_s;
        case SiteSystem::astro:
            return u"Astro"_s;
    }
    // Reached only by a value outside the enumerators; without a default case the compiler can
    // warn when a new system is left out of the switch.
    return QString();
}

QString SiteFields::detail(SiteSystem system, const QString& folder)
{
    if (folder.isEmpty()) return systemName(system);
    return systemName(system) + u" · "_s + DisplayPath::of(folder);
}

std::optional<QString> SiteFields::newPosts(const HugoSite& site)
{
    switch (site.system) {
        case SiteSystem::hugo:
            return std::nullopt;
        case SiteSystem::markdown:
        case SiteSystem::eleventy:
            return u"Beside the newest post"_s;
        case SiteSystem::jekyll:
        case SiteSystem::hexo:
        case SiteSystem::astro:
            break;
    }
    // Jekyll, Hexo and Astro sites get here. The drafts folder is shown relative to the build
    // folder: with a build path of "blog", "blog/_drafts" loses five characters, the name and its
    // slash, and reads "/_drafts". With an empty build path nothing is cut.
    if (!site.draftsFolder) return u"/_drafts"_s;
    const QString& top = site.buildRef().path;
    QString drafts = *site.draftsFolder;
    if (!top.isEmpty()) drafts = drafts.mid(top.size() + 1);
    return u"/"_s + drafts;
}

SiteFields::Saved SiteFields::previewCommand(const QString& typed, const QString& defaultCommand)
{
    const QString command = typed.trimmed();
    // Not storing a command equal to the default lets the site follow a later change of that
    // default; the field goes blank, which lets its placeholder show.
    if (command.isEmpty() || command == defaultCommand) return {std::nullopt, QString()};
    return {command, command};
}

SiteFields::Saved SiteFields::imagesFolder(const QString& typed)
{
    const QString rule = typed.trimmed();
    if (rule.isEmpty()) return {std::nullopt, QString()};
    return {rule, rule};
}

SiteFields::Saved SiteFields::noteField(const QString& typed)
{
    QString field = typed.trimmed();
    qsizetype first = 0;
    qsizetype end = field.size();
    while (first < end && field[first] == u':') ++first;
    while (end > first && field[end - 1] == u':') --end;
    field = field.mid(first, end - first);
    const QString fallback = PostFacts::defaultNoteField;
    if (field.isEmpty()) return {std::nullopt, fallback};
    // The default name is shown but not stored, so typing it has the same effect as clearing the
    // field.
    if (field == fallback) return {std::nullopt, field};
    return {field, field};
}

QString SiteFields::imagesNote(const std::optional<QString>& rule, bool learned, bool postAssets)
{
    QString note = u"Where Save to Post puts images."_s;
    if (!rule) return note;
    // For the rule "img" the note ends "Blank: img/." or, when learned, "Blank follows its posts:
    // img/."; an empty rule names the post's folder in words instead.
    note += learned ? u" Blank follows its posts: "_s : u" Blank: "_s;
    if (!rule->isEmpty())
        note += *rule + u"/"_s;
    else
        note += postAssets ? u"each post's own folder"_s : u"beside each post"_s;
    return note + u"."_s;
}

QString SiteFields::folderCount(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" folder"_s : u" folders"_s);
}

QStringList SiteFields::withEntry(const QStringList& entries, const QString& typed)
{
    const QString entry = MatchNote::trimmed(typed);
    if (entry.isEmpty() || entries.contains(entry, Qt::CaseSensitive)) return entries;
    return entries + QStringList{entry};
}

}  // namespace quorlen
