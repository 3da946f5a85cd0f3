/*
 * Sorts the folders of a watched folder into projects, nested folders and fixtures, working only
 * from stored marker names. The markers are first gathered by path and turned into signals;
 * `detect` then takes the folders in path order and judges each against the projects found so far.
 * That only works because an outer project is found before the folders inside it.
 */
#include "Projects/ProjectDetector.h"

#include "Paths/PathOrder.h"

#include <algorithm>

namespace quorlen::ProjectDetector {

namespace {

QSet<QString> setOf(std::initializer_list<const char16_t*> names)
{
    QSet<QString> result;
    for (const char16_t* name : names) result.insert(QString::fromUtf16(name));
    return result;
}

bool anyIn(const QSet<QString>& markers, const QSet<QString>& table)
{
    return std::any_of(table.begin(), table.end(),
                       [&](const QString& name) { return markers.contains(name); });
}

QString lastName(const QString& path)
{
    return PathOrder::lastComponent(path).toString();
}

}  // namespace

const QSet<QString>& hugoConfigs()
{
    static const QSet<QString> table =
        setOf({u"hugo.toml", u"hugo.yaml", u"hugo.yml", u"hugo.json"});
    return table;
}

const QSet<QString>& legacyConfigs()
{
    static const QSet<QString> table =
        setOf({u"config.toml", u"config.yaml", u"config.yml", u"config.json"});
    return table;
}

const QSet<QString>& hugoFolders()
{
    static const QSet<QString> table = setOf({u"content", u"archetypes", u"themes"});
    return table;
}

MarkerMap markersByFolder(const std::vector<FolderRecord>& folders)
{
    MarkerMap map;
    map.reserve(qsizetype(folders.size()));
    for (const FolderRecord& folder : folders)
        if (!map.contains(folder.path)) map.insert(folder.path, folder.markers);
    return map;
}

Signals signalsOf(const QStringList& markers, const QStringList& configFolder)
{
    const QSet<QString> names(markers.begin(), markers.end());
    Signals result;
    if (names.contains(QStringLiteral(".git"))) result.insert(Project::Signal::git);
    if (names.contains(QStringLiteral(".obsidian"))) result.insert(Project::Signal::vault);
    // A file such as hugo.toml settles it alone. The legacy names are common to many tools, so
    // they count only beside a Hugo folder: config.toml with content is a site, config.toml by
    // itself is not.
    if (anyIn(names, hugoConfigs())) {
        result.insert(Project::Signal::hugo);
    } else if (anyIn(names, legacyConfigs()) && anyIn(names, hugoFolders())) {
        result.insert(Project::Signal::hugo);
    } else {
        // The configuration folder is asked only when the folder's own markers did not decide. In
        // there a legacy name is enough, so config/_default/config.toml makes a site without a
        // content folder.
        const QSet<QString> config(configFolder.begin(), configFolder.end());
        if (anyIn(config, hugoConfigs()) || anyIn(config, legacyConfigs()))
            result.insert(Project::Signal::hugo);
    }
    return result;
}

bool isConfigFolder(QStringView path)
{
    const auto parts = path.split(u'/', Qt::SkipEmptyParts);
    return parts.size() >= 2 && parts.last() == u"config";
}

Signals signalsOf(const QString& path, const MarkerMap& markers)
{
    const QStringList own = markers.value(path);
    // Only .git counts here; otherwise the config.toml in site/config could make that folder a
    // site of its own beside the one it configures. A top-level "config" has one path part and is
    // treated like other folders.
    if (isConfigFolder(path)) {
        QStringList gitOnly;
        if (own.contains(QStringLiteral(".git"))) gitOnly.append(QStringLiteral(".git"));
        return signalsOf(gitOnly, {});
    }
    static const QString configDefault = QStringLiteral("config/_default");
    // The watched folder itself has the empty path, and stored paths have no leading slash, so
    // nothing is put before the default in that case.
    const QString configPath =
        path.isEmpty() ? configDefault : path + QLatin1Char('/') + configDefault;
    return signalsOf(own, markers.value(configPath));
}

std::vector<Glob> notSiteGlobs(const QStringList& patterns)
{
    std::vector<Glob> globs;
    for (const QString& pattern : patterns) {
        QStringView rest(pattern);
        while (!rest.isEmpty() && (rest.front() == u' ' || rest.front() == u'\t'))
            rest = rest.sliced(1);
        while (!rest.isEmpty() && (rest.back() == u' ' || rest.back() == u'\t')) rest.chop(1);
        while (!rest.isEmpty() && rest.front() == u'/') rest = rest.sliced(1);
        while (!rest.isEmpty() && rest.back() == u'/') rest.chop(1);
        if (rest.isEmpty()) continue;
        if (rest.contains(u'/'))
            globs.emplace_back(QStringLiteral("**/") + rest.toString());
        else
            globs.emplace_back(rest.toString());
    }
    return globs;
}

bool isFixture(const QString& path, const QString& inside, const std::vector<Glob>& globs)
{
    if (globs.empty()) return false;
    // The path is taken relative to the enclosing project, the extra 1 skipping the slash, so the
    // project's own location cannot match a pattern. The minimum keeps the cut within the path.
    const QStringView relative =
        inside.isEmpty() ? QStringView(path)
                         : QStringView(path).sliced(std::min(path.size(), inside.size() + 1));
    const auto parts = relative.split(u'/', Qt::SkipEmptyParts);
    QString prefix;
    // Each leading part is tried, so a pattern naming an outer folder covers the sites below it:
    // with tests/demo inside the project, "tests" is tried first, then "tests/demo".
    for (qsizetype k = 0; k < parts.size(); ++k) {
        if (k > 0) prefix += QLatin1Char('/');
        prefix += parts[k];
        for (const Glob& glob : globs)
            if (glob.matches(prefix)) return true;
    }
    return false;
}

Detection detect(const std::vector<FolderRecord>& folders, const QSet<QString>& promoted,
                 const QString& rootName, bool microsites, const QStringList& notSites,
                 const QSet<QString>& sites)
{
    Detection result;
    const std::vector<Glob> globs = microsites ? notSiteGlobs(notSites) : std::vector<Glob>{};
    const MarkerMap markers = markersByFolder(folders);

    std::vector<const FolderRecord*> sorted;
    sorted.reserve(folders.size());
    // The sorted pointers refer into `folders`, which must stay unchanged while they are in use.
    for (const FolderRecord& folder : folders) sorted.push_back(&folder);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FolderRecord* a, const FolderRecord* b) {
                         return PathOrder::less(a->path, b->path);
                     });

    const auto add = [&](const QString& path, const Signals& found) {
        if (found.empty()) return;
        const QString name = path.isEmpty() ? rootName : lastName(path);
        result.projects.emplace_back(name, path, found, name);
    };

    for (const FolderRecord* folder : sorted) {
        const QString& path = folder->path;
        Signals found = signalsOf(path, markers);
        if (promoted.contains(path)) found.insert(Project::Signal::promoted);
        const bool isSite = microsites && sites.contains(path);
        if (found.empty() && !isSite) continue;
        // A promoted folder or a repository is a project wherever it lies, so it is added before
        // looking for an enclosing project.
        if (found.contains(Project::Signal::promoted) || found.contains(Project::Signal::git)) {
            add(path, found);
            continue;
        }
        const Project* enclosing = nullptr;
        // Going backwards meets the deepest project first: for a/b/c, a/b is found before a. The
        // slash test keeps the project "a" from claiming "ab/c", and the length test before it
        // keeps that index in range.
        for (auto it = result.projects.rbegin(); it != result.projects.rend(); ++it) {
            if ((it->path.isEmpty() && !path.isEmpty()) ||
                (path.size() > it->path.size() && path.startsWith(it->path) &&
                 path[it->path.size()] == u'/')) {
                // This points into `result.projects`, so it must not be used after an
                // `emplace_back`, which may move the elements.
                enclosing = &*it;
                break;
            }
        }
        if (!enclosing) {
            add(path, found);
            continue;
        }
        // A site inside a project becomes a project of its own unless it lies in a never-site
        // place. With `microsites` off it falls through and is recorded as nested instead.
        if (microsites && (found.contains(Project::Signal::hugo) || isSite)) {
            if (isFixture(path, enclosing->path, globs)) {
                result.fixtures[path] = enclosing->path;
            } else {
                if (isSite) found.insert(Project::Signal::site);
                const QString name = lastName(path);
                result.projects.emplace_back(name, path, found, name);
            }
            continue;
        }
        // A vault inside a project is recorded nowhere when that is its only signal. `found`
        // cannot be empty here, since a folder kept only for being a site was handled above.
        if (found == Signals{Project::Signal::vault}) continue;
        result.nested[path] = enclosing->path;
    }
    return result;
}

}  // namespace quorlen::ProjectDetector
