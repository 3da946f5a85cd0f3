/*
 * Reads a desktop entry and builds the argument list that opens a file or link with its program.
 * parse() gathers the raw keys of the entry group, then checks them and undoes the value escapes;
 * command() splits the Exec text at blanks and fills in the field codes. The order matters: value
 * escapes come off before quotes are read, and codes are filled after the split, so blanks in a
 * path or name do not break an argument. parse() does not set location, so it must be set before
 * command() for %k to give it.
 */
#include "Open/DesktopEntry.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The string escapes every value may hold: \s \n \t \r \\ (and \; inside lists, kept for the
// list split).
QString unescaped(QStringView value, bool keepSemicolons)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A backslash at the very end has nothing to escape and stays as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out.append(c);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case 's':
                out.append(u' ');
                break;
            case 'n':
                out.append(u'\n');
                break;
            case 't':
                out.append(u'\t');
                break;
            case 'r':
                out.append(u'\r');
                break;
            case '\\':
                out.append(u'\\');
                break;
            case ';':
                // For lists the pair is kept, so that listValue() can tell an escaped semicolon
                // from a separator.
                out.append(keepSemicolons ? QStringLiteral("\\;") : QStringLiteral(";"));
                break;
            default:
                // Unknown escapes keep their backslash. splitExec() needs this: \" and \$ in an
                // Exec value must reach it whole.
                out.append(u'\\');
                out.append(next);
        }
    }
    return out;
}

// Items are trimmed and empty ones dropped, so the closing semicolon of "text/plain;text/html;"
// adds no third item. "a\;b;c" gives "a;b" and "c".
QStringList listValue(QStringView value)
{
    QStringList items;
    QString current;
    const QString text = unescaped(value, true);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && text[i + 1] == u';') {
            current.append(u';');
            ++i;
        } else if (text[i] == u';') {
            if (!current.trimmed().isEmpty()) items << current.trimmed();
            current.clear();
        } else {
            current.append(text[i]);
        }
    }
    if (!current.trimmed().isEmpty()) items << current.trimmed();
    return items;
}

// The Exec line's arguments before field codes are filled in: split at unquoted white space;
// inside double quotes a backslash escapes " ` $ and \.
std::optional<QStringList> splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    // Kept apart from current, because an empty pair of quotes is an argument too, though it adds
    // no characters.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() &&
                       QStringView(u"\"`$\\").contains(exec[i + 1])) {
                current.append(exec[++i]);
            } else {
                current.append(c);
            }
        } else if (c == u'"') {
            // A quote may open in the middle of an argument: a"b c"d gives the one argument "ab
            // cd".
            quoted = true;
            inArgument = true;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument) arguments << current;
            current.clear();
            inArgument = false;
        } else {
            current.append(c);
            inArgument = true;
        }
    }
    if (quoted) return std::nullopt;  // an unclosed quote: the line is broken
    // The last argument has no blank after it to end it.
    if (inArgument) arguments << current;
    return arguments;
}

}  // namespace

DesktopEntry::Target DesktopEntry::Target::file(const QString& path)
{
    return {path, QUrl::fromLocalFile(path)};
}

DesktopEntry::Target DesktopEntry::Target::link(const QUrl& url)
{
    // A link that is not a local file leaves the path empty, which command() takes as a reason to
    // refuse %f and %F.
    return {url.isLocalFile() ? url.toLocalFile() : QString(), url};
}

std::optional<DesktopEntry> DesktopEntry::parse(QStringView text)
{
    QHash<QString, QString> keys;
    bool inEntryGroup = false;
    bool sawEntryGroup = false;
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; actions and others are skipped.
            inEntryGroup = !sawEntryGroup && line == u"[Desktop Entry]";
            sawEntryGroup = sawEntryGroup || inEntryGroup;
            continue;
        }
        if (!inEntryGroup) continue;
        const qsizetype equals = line.indexOf(u'=');
        // Lines without an equals sign or with nothing before it are skipped.
        if (equals <= 0) continue;
        const QString key = line.first(equals).trimmed().toString();
        // The first of two equal keys wins. A translated key such as "Name[de]" is stored under
        // its full text and does not replace "Name".
        if (!keys.contains(key)) keys.insert(key, line.sliced(equals + 1).trimmed().toString());
    }
    if (!sawEntryGroup) return std::nullopt;

    DesktopEntry entry;
    entry.hidden = keys.value(u"Hidden"_s) == u"true";
    // A hidden entry is returned even without a type, name or command, so the caller can tell it
    // from a broken one.
    if (!entry.hidden) {
        if (keys.value(u"Type"_s) != u"Application") return std::nullopt;
        if (!keys.contains(u"Name"_s) || !keys.contains(u"Exec"_s)) return std::nullopt;
    }
    entry.name = unescaped(keys.value(u"Name"_s), false);
    entry.exec = unescaped(keys.value(u"Exec"_s), false);
    entry.icon = unescaped(keys.value(u"Icon"_s), false);
    // The raw value goes in, since listValue() undoes the escapes itself; undoing them beforehand
    // would turn escaped semicolons into separators.
    entry.mimeTypes = listValue(keys.value(u"MimeType"_s));
    entry.noDisplay = keys.value(u"NoDisplay"_s) == u"true";
    entry.terminal = keys.value(u"Terminal"_s) == u"true";
    // Checked after the escapes are undone, because a value of only "\s" is present and not empty,
    // yet becomes a blank.
    if (!entry.hidden && entry.exec.trimmed().isEmpty()) return std::nullopt;
    return entry;
}

// Fills the target into the split Exec line. "viewer --title=%c %f" with the name "Viewer" and the
// path "/tmp/a b.txt" gives "viewer", "--title=Viewer" and "/tmp/a b.txt".
std::optional<QStringList> DesktopEntry::command(const Target& target) const
{
    const std::optional<QStringList> split = splitExec(exec);
    if (!split || split->isEmpty()) return std::nullopt;
    const QString urlText = QString::fromUtf8(target.url.toEncoded());
    // Records whether the target went into an argument; without that the program would start but
    // not open it, so the result is none.
    bool took = false;
    QStringList arguments;
    for (qsizetype n = 0; n < split->size(); ++n) {
        const QString& argument = split->at(n);
        // A code standing alone may add or drop whole arguments.
        if (n > 0 && (argument == u"%f" || argument == u"%F")) {
            if (target.path.isEmpty()) return std::nullopt;
            arguments << target.path;
            took = true;
            continue;
        }
        if (n > 0 && (argument == u"%u" || argument == u"%U")) {
            arguments << urlText;
            took = true;
            continue;
        }
        // Standing alone, this code becomes two arguments, or none without an icon. Inside a
        // longer argument it is dropped below.
        if (argument == u"%i") {
            if (!icon.isEmpty()) arguments << QStringLiteral("--icon") << icon;
            continue;
        }
        QString filled;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            // A percent sign at the end of an argument starts no code and is kept.
            if (argument[i] != u'%' || i + 1 == argument.size()) {
                filled.append(argument[i]);
                continue;
            }
            switch (argument[++i].unicode()) {
                case '%':
                    filled.append(u'%');
                    break;
                case 'f':
                case 'F':
                    if (target.path.isEmpty()) return std::nullopt;
                    filled.append(target.path);
                    took = true;
                    break;
                case 'u':
                case 'U':
                    filled.append(urlText);
                    took = true;
                    break;
                case 'c':
                    filled.append(name);
                    break;
                case 'k':
                    filled.append(location);
                    break;
                default:
                    break;  // deprecated and unknown codes are dropped
            }
        }
        // An argument that was empty from the start, written as "", is kept. The first one names
        // the program, so if it comes out empty there is nothing to run.
        if (filled.isEmpty() && !argument.isEmpty()) {
            if (n == 0) return std::nullopt;
            continue;  // only dropped codes
        }
        arguments << filled;
    }
    if (!took) return std::nullopt;
    return arguments;
}

}  // namespace quorlen
