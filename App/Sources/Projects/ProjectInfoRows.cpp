/*
 * Turns a project's record and the names in its folder into the short texts its info rows show.
 * Only the listing of the folder reads the disk; the rest work from what they are given. The
 * detected kinds, the changelog and the Apple check all take such a list of names, while ownership
 * and linked tags come from the snapshot's records. Missing input gives an empty result or a
 * fallback wording.
 */
#include "Projects/ProjectInfoRows.h"

#include "Parsers/TaskFormat.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace ProjectInfoRows {

namespace {

// Changes the first character only: "no remote" becomes "No remote". Empty text stays empty.
QString capitalised(QString text)
{
    if (!text.isEmpty()) text.replace(0, 1, text.left(1).toUpper());
    return text;
}

// 1 gives "1 commit"; 0 and 3 give "0 commits" and "3 commits".
QString plural(qint64 count, const QString& word)
{
    return QString::number(count) + u' ' + word + (count == 1 ? u""_s : u"s"_s);
}

}  // namespace

QStringList entries(const QString& folder)
{
    // An empty path would make QDir list the working directory of the app, so it is answered here.
    if (folder.isEmpty()) return {};
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

Detected detected(const std::optional<ProjectInfo>& info, const QStringList& entries)
{
    Detected made;
    // Adds to both lists together, which keeps each find and its source at the same index. The
    // order of the checks below is the order in which the finds are shown.
    const auto add = [&](const QString& found, const QString& from) {
        made.found << found;
        made.from << from;
    };
    using Signal = Project::Signal;
    // Without a record no signal counts, and only what the entries show is reported.
    const auto has = [&](Signal signal) {
        return info && info->project.signalSet.contains(signal);
    };
    if (has(Signal::git)) add(u"Git repo"_s, u".git/"_s);
    if (has(Signal::hugo)) add(u"Hugo site"_s, u"its Hugo config"_s);
    if (has(Signal::site))
        add(u"Site inside a project"_s, u"Treat sites inside a project as projects"_s);
    if (has(Signal::vault)) add(u"Obsidian vault"_s, u".obsidian/"_s);
    if (entries.contains(u"Package.swift"_s)) add(u"Swift package"_s, u"Package.swift"_s);
    QStringList bundles;
    for (const QString& entry : entries)
        if (entry.endsWith(u".xcodeproj"_s)) bundles << entry;
    // With several bundles the smallest name in string order is given, so "B.xcodeproj" and
    // "A.xcodeproj" give "A.xcodeproj" however the entries are ordered.
    if (!bundles.isEmpty()) add(u"Xcode project"_s, *std::ranges::min_element(bundles));
    if (entries.contains(u"package.json"_s)) add(u"Node package"_s, u"package.json"_s);
    return made;
}

// "github.com/team" becomes "team on GitHub"; a host outside the table keeps its own name. Text
// that does not split into exactly two pieces, such as "gitlab.com/group/sub", is returned
// unchanged.
QString owner(const QString& remoteOwner)
{
    const QStringList pieces = remoteOwner.split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() != 2) return remoteOwner;
    static const QHash<QString, QString> hosts{{u"github.com"_s, u"GitHub"_s},
                                               {u"gitlab.com"_s, u"GitLab"_s}};
    return pieces[1] + u" on "_s + hosts.value(pieces[0], pieces[0]);
}

QString whose(const ProjectInfo& info, const std::optional<ProjectInfo>& parent)
{
    const Ownership& ownership = info.ownership;
    QString reason;
    if (const auto* same = std::get_if<Ownership::SameOwner>(&ownership.reason))
        reason = owner(same->owner) + u", as "_s +
                 (parent ? parent->project.name : u"its parent"_s) + u" is"_s;
    else if (const auto* commits = std::get_if<Ownership::CommitsHere>(&ownership.reason))
        reason = plural(commits->count, u"commit"_s) + u" here"_s;
    else if (const auto* other = std::get_if<Ownership::OtherOwner>(&ownership.reason))
        reason =
            (other->owner ? owner(*other->owner) : u"another remote"_s) + u", no commits here"_s;
    else if (std::holds_alternative<Ownership::NoRemote>(ownership.reason))
        reason = u"no remote"_s;
    // The reason stays in lower case inside the longer sentence and is capitalised when it stands
    // alone. Overridden to yours with no remote, the whole reads "Yours. You said so; detected as
    // the other, from no remote."
    const QString sentence =
        (ownership.overridden ? u"You said so; detected as the other, from "_s + reason
                              : capitalised(reason)) +
        u'.';
    return (ownership.isYours ? u"Yours. "_s : u"Someone else's, so no health checks. "_s) +
           sentence;
}

std::optional<QString> changelog(QStringList entries)
{
    // Sorted on a copy, so the caller's list keeps its order. Plain string order puts capitals
    // before small letters, which decides between several changelogs.
    std::ranges::sort(entries);
    for (const QString& entry : entries)
        if (TaskFormat::isChangelog(entry, {})) return entry;
    return std::nullopt;
}

bool isApple(const QStringList& entries)
{
    return std::ranges::any_of(entries, [](const QString& entry) {
        return entry == u"Package.swift"_s || entry.endsWith(u".xcodeproj"_s) ||
               entry.endsWith(u".xcworkspace"_s);
    });
}

QString opensIn(const std::optional<Editor>& markdown, const std::optional<Editor>& source,
                bool apple)
{
    const auto named = [](const std::optional<Editor>& editor) {
        return editor ? name(*editor) : u"System default"_s;
    };
    // Outside Apple projects only the Markdown editor is named, whatever opens the source files.
    if (!apple) return named(markdown);
    if (!markdown && !source) return u"System default"_s;
    if (markdown == source) return named(markdown);
    // Reached when the two differ, one of them possibly none: no source editor gives "System
    // default for Swift, " followed by the Markdown editor's name.
    return named(source) + u" for Swift, "_s + named(markdown) + u" for Markdown"_s;
}

QString opensInContext(bool setForProject)
{
    return setForProject ? u"Set for this project"_s : u"Click to choose one for this project"_s;
}

QStringList linkedTags(const IndexSnapshot* snapshot, const RootPath& project)
{
    QStringList tags;
    if (!snapshot) return tags;
    for (auto it = snapshot->tagLinks().cbegin(); it != snapshot->tagLinks().cend(); ++it) {
        const TagLink::Value& value = it.value().value;
        const auto* matched = std::get_if<TagLink::Matched>(&value);
        const auto* redirected = std::get_if<TagLink::Redirected>(&value);
        // A tag counts when it was matched to the project or redirected to it; a link of another
        // kind, or to another project, is passed over.
        if ((matched && matched->project == project) ||
            (redirected && redirected->project == project))
            tags << it.key();
    }
    std::ranges::sort(tags);
    return tags;
}

QString listed(const QStringList& parts, bool capitalisedFirst, const QLocale& locale)
{
    const QString text = locale.createSeparatedList(parts);
    return capitalisedFirst ? capitalised(text) : text;
}

}  // namespace ProjectInfoRows

}  // namespace quorlen
