/*
 * Turns a filled-in set of library and flow values into the texts and decisions of the count step.
 * Nothing is cached, so the answers follow the fields as they stand. The title, line and buttons
 * first ask finished(), and then many() picks between the short and the long wording.
 */
#include "Welcome/CountState.h"

#include "Welcome/WelcomeFlow.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

bool CountState::finished() const
{
    // Without these checks a folder still being added would look like one that failed.
    if (!snapshot || adding) return false;
    // The library's problem text keeps one sentence for each folder of the batch that failed.
    const QString said = problem.value_or(QString());
    const QStringList names = missing();
    // With folders a and b chosen and only a watched, "Couldn't add b: " in the problem text ends
    // the wait. The colon keeps "note" from matching a sentence about "notes". The wording must
    // equal the library's, or a failed folder holds the step in its reading state. With nothing
    // missing the test passes at once.
    return std::all_of(names.begin(), names.end(), [&said](const QString& name) {
        return said.contains(u"Couldn't add "_s + name + u": "_s);
    });
}

int CountState::projects() const
{
    int total = 0;
    for (const Found& folder : found) total += folder.projects;
    return total;
}

bool CountState::many() const
{
    // Exactly 40 projects still get the short wording; 41 is the first count that doesn't.
    return projects() > manyAbove;
}

bool CountState::allHugo() const
{
    // An empty list passes too, so siteVariant tests for emptiness itself.
    return std::all_of(sites.begin(), sites.end(),
                       [](SiteSystem system) { return system == SiteSystem::hugo; });
}

bool CountState::siteVariant() const
{
    return !sites.empty() && postsForSites;
}

QString CountState::counted(qint64 count, const QString& word)
{
    // Only words that take a plain "s" fit here.
    return QString::number(count) + u' ' + word + (count == 1 ? QString() : u"s"_s);
}

QString CountState::title() const
{
    if (!finished()) return u"Reading your folders…"_s;
    if (many()) return u"That's a lot of projects"_s;
    return u"Found "_s + counted(projects(), u"project"_s);
}

QString CountState::sub() const
{
    if (!finished()) return u"This takes a moment the first time."_s;
    if (!many()) return u"Ready when you are."_s;
    // The plural "projects" is fixed because this branch needs more than 40. For 52 projects in 3
    // folders with one Hugo site it begins "52 projects across 3 folders, with 1 Hugo site."
    return QString::number(projects()) + u" projects across "_s +
           counted(qint64(found.size()), u"folder"_s) + u", with "_s +
           counted(qint64(sites.size()), allHugo() ? u"Hugo site"_s : u"site"_s) + u". "_s +
           u"Quorlen handles that fine, but the lists will be long."_s;
}

QStringList CountState::buttons() const
{
    if (!finished()) return {u"Back"_s, u"Continue"_s};
    // CountStep takes only the last entry from this list and writes the other captions itself, so
    // a change here has to be repeated there.
    if (many()) return {u"Review in Settings…"_s, u"Back"_s, u"Proceed"_s};
    return {u"Back"_s, u"Continue"_s};
}

QStringList CountState::missing() const
{
    QStringList names;
    for (const QUrl& url : chosen) {
        const bool watched = std::any_of(found.begin(), found.end(), [&url](const Found& f) {
            return WelcomeFlow::sameFolder(f.url, url);
        });
        // Cleaning drops a trailing slash, without which "/home/me/code/" would give an empty name
        // instead of "code".
        if (!watched) names << QFileInfo(QDir::cleanPath(url.toLocalFile())).fileName();
    }
    return names;
}

QString CountState::reading(const ScanProgress::Counts& counts)
{
    if (counts.folders == 0) return u"Starting…"_s;
    return counted(counts.folders, u"folder"_s) + u" read · "_s +
           counted(counts.projects, u"project"_s) + u" so far"_s;
}

const QStringList& CountState::tips()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList all{
        u"Tag a line `#todo` and it's a task. `#idea` makes it an idea."_s,
        u"`#focus` marks the one thing that matters most. It leads every view."_s,
        u"A `PLAN.md` needs no tags: its checkboxes are tasks, phase by phase."_s,
        u"`#p0` to `#p4` set priority. `#snooze` puts a task away until you want it."_s,
        u"Ticking a task writes to its file: `[x]`, or `#todo` becomes `#todone`. Ctrl+Z takes it "
        u"back."_s,
        u"Tags in code blocks and `backticks` are never tasks."_s,
        u"Quiet folds away projects with no recent activity."_s,
        u"The Clipboard tab reformats what you copy: Markdown, clean links, unindented code."_s};
    return all;
}

}  // namespace quorlen
