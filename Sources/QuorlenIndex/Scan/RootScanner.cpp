/*
 * Supplies the steps that change batches and ignore-list changes build on: judging names,
 * collecting ignore rules, and bringing single files and folders into the store. For a folder,
 * rulesAbove gathers rules from the top down, folderRecord applies them to the listed names and
 * their kinds, and refreshFolder saves the record. For a file, process lets a FileReader decide on
 * an outcome and then carries it out. Failed listings and unreadable ignore files are passed over,
 * while store errors go back to the caller.
 */
#include "Scan/RootScanner.h"

#include "Config/RootConfig.h"
#include "Model/HealthSignal.h"
#include "Model/WellKnownFile.h"
#include "Scan/FileReader.h"
#include "Text/TextFile.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

// An empty folder means the watched folder itself, so its entries get no leading slash: "" and
// "a.md" give "a.md".
QString joined(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + u'/' + name;
}

// The text after the name's last dot ("" when there is none).
QStringView extensionOf(QStringView name)
{
    // The folders are cut off first, or the dot in "v1.2/readme" would start an extension.
    const qsizetype slash = name.lastIndexOf(u'/');
    if (slash >= 0) name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot counts too: ".gitignore" has the extension "gitignore", and "notes." has an
    // empty one.
    return dot < 0 ? QStringView() : name.mid(dot + 1);
}

// Whether the extension, lower-cased, is one of `names` (all ASCII lower-case). Case-folding
// an ASCII extension is ASCII lower-casing, so only others take the allocating path.
template <class Names>
bool extensionIn(QStringView extension, const Names& names)
{
    if (Unicode::isAscii(extension)) {
        return std::ranges::any_of(names, [&](QStringView known) {
            return extension.compare(known, Qt::CaseInsensitive) == 0;
        });
    }
    const QString lower = extension.toString().toLower();
    return std::ranges::any_of(names, [&](QStringView known) { return lower == known; });
}

// Exact names and the Xcode suffixes are compared case-sensitively. What remains is judged by one
// piece of the name against the conventional names, whatever its case or extension.
bool markerName(const QString& name)
{
    if (RootScanner::exactMarkers().contains(name)) return true;
    if (name.endsWith(u".xcodeproj") || name.endsWith(u".xcworkspace")) return true;
    if (isNamed(name, names(WellKnownFile::plan))) return true;
    // The first non-empty piece between dots (the whole name when there is none).
    QStringView first = name;
    // Leading dots are skipped and the piece ends at the next dot, so "Readme.de.md" is tested as
    // "Readme" and ".readme.txt" as "readme". A name made of dots alone stays whole.
    qsizetype start = 0;
    while (start < name.size() && name[start] == u'.') ++start;
    if (start < name.size()) {
        const qsizetype dot = name.indexOf(u'.', start);
        first = QStringView(name).mid(start, dot < 0 ? -1 : dot - start);
    }
    if (first.size() > 16) return false;  // longer than any conventional name, upper-cased
    // Upper-casing ASCII is ASCII case-insensitive equality with the upper-case names; any
    // other text is upper-cased in full (one character may become several).
    if (Unicode::isAscii(first)) {
        return std::ranges::any_of(Health::conventionalFiles, [&](QStringView conventional) {
            return first.compare(conventional, Qt::CaseInsensitive) == 0;
        });
    }
    // The full conversion turns "ß" into "SS", which a comparison of single characters would miss.
    const QString upper = first.toString().toUpper();
    return std::ranges::any_of(Health::conventionalFiles,
                               [&](QStringView conventional) { return upper == conventional; });
}

// "Chapter 12.md", "ch.3.txt" and "07-intro.md" count as chapters. "1984.txt" does not: at most
// three digits are taken, and a fourth leaves no word boundary after them.
bool isChapterFile(const QString& name)
{
    static constexpr std::array<QStringView, 2> chapterExtensions{u"md", u"txt"};
    if (!extensionIn(extensionOf(name), chapterExtensions)) return false;
    // A name the expression cannot match at its first character is passed over without it.
    const QChar first = name.isEmpty() ? QChar() : name.front().toLower();
    // A match can begin with c, p, a digit or white space. Characters from 0x80 up still go to the
    // expression, because its Unicode option lets it accept digits and spaces beyond ASCII.
    if (first.unicode() < 0x80 && first != u'c' && first != u'p' && !first.isDigit() &&
        !first.isSpace())
        return false;
    static const QRegularExpression chapter(
        QStringLiteral("^(?:chapter|ch\\.?|part)?\\s*\\d{1,3}\\b"),
        QRegularExpression::UseUnicodePropertiesOption);
    // A match error (a pattern limit) counts as no match.
    return chapter.match(name.toLower()).hasMatch();
}

}  // namespace

// The store, clock and file system are held as pointers, so they must outlive the scanner;
// progress may be null.
RootScanner::RootScanner(Store& store, IndexSettings settings, ScanProgress* progress,
                         const Clock& clock, const ScanFileSystem& fileSystem, Tuning tuning)
    : m_store(&store),
      m_settings(std::move(settings)),
      m_progress(progress),
      m_clock(&clock),
      m_fileSystem(&fileSystem),
      m_tuning(tuning)
{
}

// indexable tests its own array of the same four extensions, so a change here has to be made there
// as well.
const QSet<QString>& RootScanner::textExtensions()
{
    static const QSet<QString> extensions = {QStringLiteral("md"), QStringLiteral("markdown"),
                                             QStringLiteral("mdx"), QStringLiteral("txt")};
    return extensions;
}

bool RootScanner::isMarker(const QString& name)
{
    return markerName(name);
}

const QSet<QString>& RootScanner::exactMarkers()
{
    // The lambda fills the set once, on first use. The literal in RootContext::walkKey is the
    // marker version: changing it along with this list gives folders a new key, and so a full
    // walk.
    static const QSet<QString> markers = [] {
        QSet<QString> names;
        for (const char* name : {".git",
                                 ".obsidian",
                                 ".gitmodules",
                                 "Package.swift",
                                 ".vscode",
                                 ".idea",
                                 "content",
                                 "archetypes",
                                 "themes",
                                 "hugo.toml",
                                 "hugo.yaml",
                                 "hugo.yml",
                                 "hugo.json",
                                 "config.toml",
                                 "config.yaml",
                                 "config.yml",
                                 "config.json",
                                 "_config.yml",
                                 "_config.yaml",
                                 "_config.toml",
                                 "_posts",
                                 "_drafts",
                                 "package.json",
                                 "scaffolds",
                                 "eleventy.config.js",
                                 "eleventy.config.mjs",
                                 "eleventy.config.cjs",
                                 ".eleventy.js",
                                 "astro.config.mjs",
                                 "astro.config.ts",
                                 "astro.config.js",
                                 "astro.config.mts"})
            names.insert(QString::fromLatin1(name));
        return names;
    }();
    return markers;
}

void RootScanner::addIgnoreFile(const QString& folder, const QString& name, IgnoreRules& rules,
                                const RootContext& root) const
{
    // A file that is missing, unreadable or undecodable adds no rules and is not an error.
    auto bytes = m_fileSystem->read(root.absolute(joined(folder, name)));
    if (!bytes) return;
    const auto text = TextFile::decode(*bytes);
    if (!text) return;
    if (name == u".gitignore") {
        rules.addGitignore(text->text, folder);
        return;
    }
    const RootConfig config = RootConfig::parse(text->text);
    // Joined one entry per line, the list "drafts", "*.tmp" acts like a two-line .gitignore lying
    // in this folder.
    if (!config.ignore.isEmpty()) rules.addGitignore(config.ignore.join(u'\n'), folder);
}

IgnoreRules RootScanner::rulesAbove(const QString& path, const RootContext& root,
                                    bool including) const
{
    // The rules start with the global ignores and the watched folder's own list, which apply even
    // when the loop below does not run.
    IgnoreRules rules(m_settings.globalIgnores, root.config.ignore);
    const QStringList pieces = path.split(u'/', Qt::SkipEmptyParts);
    // For "a/b" the loop visits "", "a" and "a/b" when including, and stops at "a" otherwise. An
    // empty path visits the top folder when including and nothing otherwise, as n is then -1.
    const qsizetype n = including ? pieces.size() : pieces.size() - 1;
    QString prefix;
    // Parents come before children, and .gitignore before the settings file. The batch code
    // extends a parent's rules in the same order, so both must change together.
    for (qsizetype k = 0; k <= n; ++k) {
        if (k > 0) prefix = joined(prefix, pieces[k - 1]);
        if (m_settings.honourGitignore)
            addIgnoreFile(prefix, QStringLiteral(".gitignore"), rules, root);
        // The top folder is left out because its ignore list already went into the constructor
        // above.
        if (!prefix.isEmpty()) addProjectIgnores(prefix, rules, root);
    }
    return rules;
}

void RootScanner::addProjectIgnores(const QString& folder, IgnoreRules& rules,
                                    const RootContext& root) const
{
    addIgnoreFile(folder, QStringLiteral(".quorlen.toml"), rules, root);
}

bool RootScanner::indexable(const QString& path, const RootContext& root) const
{
    static constexpr std::array<QStringView, 4> text{u"md", u"markdown", u"mdx", u"txt"};
    if (extensionIn(extensionOf(path), text)) return true;
    // Other files are indexed when a task format of the watched folder's settings matches the
    // whole relative path, so the answer can differ between watched folders.
    return std::ranges::any_of(root.config.tasks,
                               [&](const TaskFormat& format) { return format.glob.matches(path); });
}

FolderRecord RootScanner::folderRecord(const QString& path, const QStringList& names,
                                       const RootContext& root, const IgnoreRules& rules) const
{
    std::vector<std::optional<FileStat::Kind>> kinds;
    kinds.reserve(std::size_t(names.size()));
    for (const QString& name : names) {
        auto stat = m_fileSystem->lstat(root.absolute(joined(path, name)));
        // A name whose lstat fails stays in the list without a kind, which keeps both lists
        // aligned; it can still count as a marker or chapter file.
        kinds.push_back(stat ? std::optional(stat->kind) : std::nullopt);
    }
    return folderRecord(path, names, kinds, root, rules);
}

// The kind at each position belongs to the name at the same position, so kinds must be at least as
// long as names.
FolderRecord RootScanner::folderRecord(const QString& path, const QStringList& names,
                                       const std::vector<std::optional<FileStat::Kind>>& kinds,
                                       const RootContext& root, const IgnoreRules& rules) const
{
    FolderRecord record;
    record.rootID = root.id;
    record.path = path;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        if (kinds[std::size_t(i)] == FileStat::Kind::symlink) {
            const QString entry = joined(path, name);
            // The rules are asked first, with the link treated as a folder, so an ignored link's
            // target is not looked up. Links that isFolder denies are not recorded.
            if (!rules.ignores(entry, true) && m_fileSystem->isFolder(root.absolute(entry)))
                record.symlinks.append(name);
        }
        if (markerName(name)) record.markers.append(name);
        if (isChapterFile(name)) ++record.chapterFiles;
    }
    // Sorting makes the record independent of the listing order. A batch compares the encoded
    // record with the stored row, and a mere change of order would otherwise cause a write.
    std::sort(record.symlinks.begin(), record.symlinks.end());
    std::sort(record.markers.begin(), record.markers.end());
    record.symlinkedFolders = record.symlinks.size();
    return record;
}

Store::Result<bool> RootScanner::process(const QString& path, const FileStat& stat,
                                         const std::optional<FileRecord>& existing,
                                         const RootContext& root, bool reparse)
{
    const FileReader reader(*m_store, m_settings, root, *m_fileSystem);
    std::optional<FileStamp> stamp;
    if (existing) stamp = FileReader::stampOf(*existing);
    // The time is taken once, so the read and the save below use the same one.
    const QDateTime now = m_clock->now();
    auto outcome = reader.read(path, stat, stamp, reparse, now);
    if (!outcome) return std::unexpected(outcome.error());
    Store::WriteBlock block;
    block.rootID = root.id;
    // The first two actions return from inside the switch; save and restamp each put one entry
    // into the block, which is written after it.
    switch (outcome->action) {
        case FileReader::Outcome::Action::none:
            return outcome->changed;
        case FileReader::Outcome::Action::forget:
            if (auto done = m_store->forget(root.id, path); !done)
                return std::unexpected(done.error());
            return outcome->changed;
        case FileReader::Outcome::Action::save:
            // The caller's "no record" is not checked here as the walk's is: save the way that
            // also replaces a row.
            outcome->save->isNew = false;
            block.files.push_back(std::move(*outcome->save));
            break;
        case FileReader::Outcome::Action::restamp:
            block.restamps.push_back(outcome->restamp);
            break;
    }
    if (auto done = m_store->save(block, now); !done) return std::unexpected(done.error());
    return outcome->changed;
}

Store::Result<qint64> RootScanner::forgetCounting(const RootContext& root, const QString& path)
{
    // The count must come before the forgetting, since afterwards the records are gone.
    auto count = m_store->fileCount(root.id, path);
    if (!count) return std::unexpected(count.error());
    if (auto done = m_store->forget(root.id, path); !done) return std::unexpected(done.error());
    return *count;
}

Store::Result<void> RootScanner::refreshFolder(const QString& folder, const RootContext& root,
                                               const IgnoreRules& rules)
{
    auto names = m_fileSystem->list(root.absolute(folder));
    // A folder that cannot be listed keeps its stored record and counts as success, so
    // updateIgnores goes on to the next one.
    if (!names) return {};
    return m_store->save(folderRecord(folder, *names, root, rules));
}

}  // namespace quorlen
