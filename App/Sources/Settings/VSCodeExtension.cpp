/*
 * Tells whether the editor extension is installed from directory names alone, without opening an
 * extension folder. For each editor, status keeps the newest version among the matching names and
 * compares it with the offered one. The answer is off when no editor has the extension, on when
 * those that have it are up to date, and warn when at least one is behind.
 */
#include "Settings/VSCodeExtension.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString prefix = u"quorlen.quorlen-"_s;

}  // namespace

const std::vector<VSCodeExtension::EditorFolder>& VSCodeExtension::editors()
{
    static const std::vector<EditorFolder> list{
        {u"VS Code"_s, u".vscode/extensions"_s},
        {u"Cursor"_s, u".cursor/extensions"_s},
        {u"VSCodium"_s, u".vscode-oss/extensions"_s},
    };
    return list;
}

const std::vector<int>& VSCodeExtension::offered()
{
    static const std::vector<int> version{0, 11, 1};
    return version;
}

QUrl VSCodeExtension::page()
{
    return QUrl(u"https://quorlen.app/help/vscode/"_s);
}

std::vector<int> VSCodeExtension::version(const QString& text)
{
    // isDigit also accepts the digits of other scripts, so this run can hold pieces that the ASCII
    // test below then drops. Empty pieces are skipped: "1..2" reads as [1, 2].
    qsizetype end = 0;
    while (end < text.size() && (text[end].isDigit() || text[end] == u'.')) ++end;
    std::vector<int> numbers;
    for (const QStringView piece : QStringView(text).left(end).split(u'.', Qt::SkipEmptyParts)) {
        bool ascii = true;
        for (const QChar c : piece) ascii = ascii && c >= u'0' && c <= u'9';
        bool read = false;
        const int value = piece.toInt(&read, 10);
        if (ascii && read) numbers.push_back(value);
    }
    return numbers;
}

bool VSCodeExtension::older(const std::vector<int>& a, const std::vector<int>& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

QString VSCodeExtension::joined(const QStringList& names)
{
    // An empty list gives an empty string here, since value(0) does not fail as names[0] would.
    if (names.size() <= 1) return names.value(0);
    if (names.size() == 2) return names[0] + u" and "_s + names[1];
    return QStringList(names.begin(), names.end() - 1).join(u", "_s) + u", and "_s + names.last();
}

std::optional<IntegrationStatus> VSCodeExtension::status(const QString& home, bool sandboxed)
{
    // None differs from off: it says that no folder was looked at.
    if (sandboxed) return std::nullopt;
    QStringList found;
    QStringList outdated;
    for (const EditorFolder& editor : editors()) {
        const QDir folder(home + u'/' + editor.folder);
        std::optional<std::vector<int>> newest;
        // A folder that does not exist lists no entries, so newest stays unset and that editor
        // counts as without the extension.
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                    QDir::Hidden | QDir::System)) {
            if (!name.startsWith(prefix, Qt::CaseSensitive)) continue;
            const std::vector<int> read = version(name.mid(prefix.size()));
            // Several versions can lie side by side. They compare as numbers, so 0.10.0 beats
            // 0.9.0, which text order would get wrong. A matching name without a readable version
            // gives [], which still counts as installed but is older than any numbered one.
            if (!newest || older(*newest, read)) newest = read;
        }
        if (!newest) continue;
        found << editor.name;
        if (older(*newest, offered())) outdated << editor.name;
    }
    if (found.isEmpty()) return IntegrationStatus{StatusDot::Kind::off, std::nullopt};
    if (outdated.isEmpty()) return IntegrationStatus{StatusDot::Kind::on, joined(found)};
    // With A and B installed and only B behind, this reads "A and B; B needs the update".
    return IntegrationStatus{StatusDot::Kind::warn,
                             joined(found) + u"; "_s + joined(outdated) +
                                 (outdated.size() == 1 ? u" needs"_s : u" need"_s) +
                                 u" the update"_s};
}

}  // namespace quorlen
