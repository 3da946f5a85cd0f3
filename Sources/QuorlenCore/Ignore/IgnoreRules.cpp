#include "Ignore/IgnoreRules.h"

#include "Text/TextLines.h"

namespace quorlen {

std::optional<IgnoreRules::Rule> IgnoreRules::Rule::make(QStringView line, const QString& base)
{
    QString text = line.toString();
    if (text.endsWith(u'\r')) text.chop(1);
    // Unescaped trailing spaces go; an escaped one ends the trimming.
    while (text.endsWith(u' ')) {
        if (text.endsWith(u"\\ ")) break;
        text.chop(1);
    }
    if (text.isEmpty() || text.startsWith(u'#')) return std::nullopt;

    Rule rule;
    rule.base = base;
    if (text.startsWith(u'!')) {
        rule.negated = true;
        text.remove(0, 1);
    }
    rule.directoryOnly = text.endsWith(u'/');
    while (text.endsWith(u'/')) text.chop(1);
    if (text.isEmpty()) return std::nullopt;

    const bool anchored = text.contains(u'/');
    if (text.startsWith(u'/')) text.remove(0, 1);
    if (anchored) text.prepend(u'/');
    // A backslash makes the next character stand for itself, as in git: "\#x" and "\!x" name
    // folders beginning with those characters, "a\*b" only "a*b", "\ " a space. A lone
    // backslash at the end escapes nothing and goes.
    QString pattern;
    pattern.reserve(text.size());
    std::vector<qsizetype> literal;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\') {
            if (++i == text.size()) break;
            if (text[i] == u'*' || text[i] == u'?') literal.push_back(pattern.size());
        }
        pattern += text[i];
    }
    if (pattern.isEmpty() || pattern == u"/") return std::nullopt;
    rule.glob = Glob(pattern, std::move(literal));
    return rule;
}

bool IgnoreRules::Rule::matches(QStringView path) const
{
    if (base.isEmpty()) return glob.matches(path);
    // Only strictly inside the base, and seen from it.
    if (path.size() <= base.size() + 1 || !path.startsWith(base) || path[base.size()] != u'/')
        return false;
    return glob.matches(path.mid(base.size() + 1));
}

IgnoreRules::IgnoreRules(const QStringList& global, const QStringList& root)
{
    for (const QStringList* list : {&global, &root})
        for (const QString& line : *list)
            if (auto rule = Rule::make(line, QString())) m_absolute.push_back(std::move(*rule));
}

void IgnoreRules::addGitignore(QStringView text, const QString& base)
{
    const TextLines lines(text);
    for (const TextLines::Line& line : lines.lines)
        if (auto rule = Rule::make(line.content, base)) m_gitignore.push_back(std::move(*rule));
}

IgnoreRules IgnoreRules::scopedTo(QStringView folder) const
{
    IgnoreRules scoped;
    scoped.m_absolute = m_absolute;
    for (const Rule& rule : m_gitignore) {
        const QStringView base = rule.base;
        if (base.isEmpty() || folder == base ||
            (folder.size() > base.size() && folder.startsWith(base) && folder[base.size()] == u'/'))
            scoped.m_gitignore.push_back(rule);
    }
    return scoped;
}

bool IgnoreRules::absoluteMatch(QStringView path, bool isDirectory, bool checkDirectoryOnly) const
{
    for (const Rule& rule : m_absolute) {
        if (checkDirectoryOnly && rule.directoryOnly && !isDirectory) continue;
        // Negation has no say among absolute rules: "!tmp" ignores what "tmp" would.
        if (rule.matches(path)) return true;
    }
    return false;
}

std::optional<bool> IgnoreRules::gitignoreDecision(QStringView path, bool isDirectory,
                                                   bool checkDirectoryOnly) const
{
    for (auto it = m_gitignore.rbegin(); it != m_gitignore.rend(); ++it) {
        if (checkDirectoryOnly && it->directoryOnly && !isDirectory) continue;
        if (it->matches(path)) return !it->negated;
    }
    return std::nullopt;
}

bool IgnoreRules::ignores(QStringView path, bool isDirectory) const
{
    if (absoluteMatch(path, isDirectory, true)) return true;
    return gitignoreDecision(path, isDirectory, true).value_or(false);
}

bool IgnoreRules::ignoresAnywhere(QStringView path, bool isDirectory) const
{
    const QStringList parts = path.toString().split(u'/', Qt::SkipEmptyParts);
    QString ancestor;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0) ancestor += u'/';
        ancestor += parts[i];
        // Ancestors are folders, so folder-only rules all count here.
        if (absoluteMatch(ancestor, true, false)) return true;
        if (gitignoreDecision(ancestor, true, false).value_or(false)) return true;
    }
    return ignores(path, isDirectory);
}

QString IgnoreRules::entry(QStringView folder)
{
    // Every character the rule reader or git would read as syntax is escaped, so the entry
    // names that folder and no other: a leading "!" or "#", and anywhere a backslash, a
    // wildcard or a bracket (git reads "[...]" as a class), and the spaces that end the name,
    // which a rule reader would otherwise trim.
    QString result;
    if (folder.startsWith(u'!') || folder.startsWith(u'#')) result += u'\\';
    qsizetype trailing = folder.size();
    while (trailing > 0 && folder[trailing - 1] == u' ') --trailing;
    for (qsizetype i = 0; i < folder.size(); ++i) {
        const QChar c = folder[i];
        if (c == u'\\' || c == u'*' || c == u'?' || c == u'[' || i >= trailing) result += u'\\';
        result += c;
    }
    result += u'/';
    return result;
}

QString IgnoreRules::folder(QStringView entry)
{
    while (entry.endsWith(u'/') && !entry.endsWith(u"\\/")) entry.chop(1);
    QString name;
    name.reserve(entry.size());
    for (qsizetype i = 0; i < entry.size(); ++i) {
        if (entry[i] == u'\\' && i + 1 < entry.size()) ++i;
        name += entry[i];
    }
    return name;
}

const QStringList& IgnoreRules::defaultGlobal()
{
    static const QStringList list = {QStringLiteral(".*"), QStringLiteral("node_modules"),
                                     QStringLiteral(".build"), QStringLiteral("DerivedData")};
    return list;
}

}  // namespace quorlen
