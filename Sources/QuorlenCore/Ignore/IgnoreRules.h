#pragma once

#include "Parsers/Glob.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// Which files and folders of a watched folder stay out of the index. Two lists of rules in
// .gitignore syntax: the absolute rules (global ignores, then the folder settings' ignores),
// which always ignore what they match, and the .gitignore rules, added file by file as a walk
// meets them, where the last matching rule decides. Paths are relative to the watched folder,
// "/"-separated, with no leading "/". Touches no files: callers hand the .gitignore texts in.
class IgnoreRules {
public:
    struct Rule {
        QString base;  // the folder the rule applies under, relative to the root; empty at the top
        Glob glob;
        bool negated = false;        // the line began with "!"
        bool directoryOnly = false;  // the line ended with "/"

        // The rule one .gitignore line gives, or none for a blank line, a comment or a line
        // that leaves no pattern.
        static std::optional<Rule> make(QStringView line, const QString& base);

        // Whether the rule applies to `path` (base test) and its glob matches what it sees.
        bool matches(QStringView path) const;

        bool operator==(const Rule&) const = default;
    };

    IgnoreRules() = default;
    IgnoreRules(const QStringList& global, const QStringList& root);

    const std::vector<Rule>& absolute() const { return m_absolute; }
    const std::vector<Rule>& gitignore() const { return m_gitignore; }

    // Appends the rules of one .gitignore text; `base` is the root-relative folder holding it.
    void addGitignore(QStringView text, const QString& base);

    // The rules that can decide for the entries of `folder` (the names directly in it): every
    // absolute rule and the .gitignore rules based at or above it, in their order. A rule based
    // anywhere else matches only paths strictly inside its base, none of them such an entry.
    IgnoreRules scopedTo(QStringView folder) const;

    // Whether the path itself is ignored.
    bool ignores(QStringView path, bool isDirectory) const;
    // Whether the path or any folder above it is ignored.
    bool ignoresAnywhere(QStringView path, bool isDirectory) const;

    // The ignore entry that names a folder ("node_modules" -> "node_modules/").
    static QString entry(QStringView folder);
    // The folder name an ignore entry names ("build//" -> "build").
    static QString folder(QStringView entry);

    static const QStringList& defaultGlobal();

    bool operator==(const IgnoreRules&) const = default;

private:
    bool absoluteMatch(QStringView path, bool isDirectory, bool checkDirectoryOnly) const;
    // The decision of the last matching .gitignore rule: true ignored, false kept, none unmatched.
    std::optional<bool> gitignoreDecision(QStringView path, bool isDirectory,
                                          bool checkDirectoryOnly) const;

    std::vector<Rule> m_absolute;
    std::vector<Rule> m_gitignore;
};

}  // namespace quorlen
