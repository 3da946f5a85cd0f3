#include "Scan/GitReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace quorlen::GitReader {

namespace {

QString readWhole(const QString& path, bool* ok = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok) *ok = false;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (ok) *ok = file.error() == QFileDevice::NoError;
    return QString::fromUtf8(bytes);
}

QString tail(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const qint64 size = file.size();
    if (size > tailBytes) (void)file.seek(size - tailBytes);
    return QString::fromUtf8(file.readAll());
}

QString head(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.read(headBytes));
}

QStringList lines(QStringView text)
{
    static const QRegularExpression newline(
        QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return text.toString().split(newline, Qt::SkipEmptyParts);
}

// The lines of a config file as git reads them: a line ends only at a line feed (a carriage
// return right before it belongs to the ending), and a line that ends in an unescaped
// backslash goes on in the next one.
QStringList configLines(QStringView text)
{
    QStringList found;
    QString pending;
    for (QStringView line : text.tokenize(u'\n')) {
        if (line.endsWith(u'\r')) line.chop(1);
        qsizetype slashes = 0;
        while (slashes < line.size() && line[line.size() - 1 - slashes] == u'\\') ++slashes;
        if (slashes % 2 == 1) {
            pending += line.chopped(1);
            continue;
        }
        pending += line;
        if (!pending.isEmpty()) found.append(pending);
        pending.clear();
    }
    if (!pending.isEmpty()) found.append(pending);
    return found;
}

QString trimmedBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) --end;
    return text.mid(start, end - start).toString();
}

QString resolved(const QString& base, const QString& path)
{
    if (path.startsWith(u'/')) return path;
    return QDir::cleanPath(base + u'/' + path);
}

// The message and the fields of a reflog line split at its first tab; none unless there are
// exactly two non-empty pieces.
std::optional<std::pair<QString, QString>> splitEntry(QStringView line)
{
    const qsizetype tab = line.indexOf(u'\t');
    if (tab < 0) return std::nullopt;
    const QStringView first = line.left(tab);
    const QStringView second = line.mid(tab + 1);
    if (first.isEmpty() || second.isEmpty()) return std::nullopt;
    return std::pair(first.toString(), second.toString());
}

std::optional<QDateTime> timeOf(const QString& fields)
{
    const QStringList parts = fields.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < 2) return std::nullopt;
    bool ok = false;
    const double seconds = parts[parts.size() - 2].toDouble(&ok);
    // A time whose milliseconds overflow (about 292 million years out) is no time.
    if (!ok || !(std::fabs(seconds) < 9.2e15)) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), QTimeZone::utc());
}

}  // namespace

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

std::optional<QString> gitDirectory(const QString& project)
{
    const QString dotGit = project + QStringLiteral("/.git");
    const QFileInfo info(dotGit);
    if (!info.exists()) return std::nullopt;
    if (info.isDir()) return dotGit;
    bool ok = false;
    const QString text = readWhole(dotGit, &ok);
    if (!ok) return std::nullopt;
    const QStringList found = lines(text);
    if (found.isEmpty() || !found.first().startsWith(u"gitdir:")) return std::nullopt;
    const QString path = trimmedBlanks(QStringView(found.first()).mid(7));
    return resolved(project, path);
}

QString commonDirectory(const QString& gitDirectory)
{
    bool ok = false;
    const QString text = readWhole(gitDirectory + QStringLiteral("/commondir"), &ok);
    if (!ok) return gitDirectory;
    return resolved(gitDirectory, text.trimmed());
}

std::optional<QDateTime> workTime(QStringView line)
{
    const auto entry = splitEntry(line);
    if (!entry || entry->second.startsWith(u"checkout:")) return std::nullopt;
    return timeOf(entry->first);
}

std::optional<QDateTime> lastCommit(QStringView reflog)
{
    const QStringList found = lines(reflog);
    for (auto line = found.crbegin(); line != found.crend(); ++line) {
        if (auto time = workTime(*line)) return time;
    }
    return std::nullopt;
}

std::vector<QDateTime> commits(QStringView reflog)
{
    std::vector<QDateTime> times;
    for (const QString& line : lines(reflog)) {
        if (auto time = workTime(line)) times.push_back(*time);
    }
    return times;
}

qint64 localCommits(QStringView reflog)
{
    qint64 count = 0;
    for (const QString& line : lines(reflog)) {
        const auto entry = splitEntry(line);
        if (entry && entry->second.startsWith(u"commit")) ++count;
    }
    return count;
}

std::optional<QDateTime> started(QStringView reflog)
{
    const QStringList found = lines(reflog);
    if (found.isEmpty()) return std::nullopt;
    const auto entry = splitEntry(found.first());
    if (!entry) return std::nullopt;
    if (entry->second.startsWith(u"clone:")) return distantPast();
    return timeOf(entry->first);
}

QString withoutUserInfo(const QString& url)
{
    // Only a url with a scheme can carry a password; the scp-like user@host:path names an
    // ssh login and nothing more, and is left as written.
    const qsizetype scheme = url.indexOf(u"://");
    if (scheme < 0) return url;
    const qsizetype hostStart = scheme + 3;
    // The authority ends at the first "/" after the scheme; the last "@" before it ends the
    // user info, as git itself reads it.
    qsizetype end = url.indexOf(u'/', hostStart);
    if (end < 0) end = url.size();
    const qsizetype at = url.lastIndexOf(u'@', end - 1);
    if (at < hostStart) return url;
    // A password always goes. A plain user is a login name (ssh://git@host/...) and stays,
    // except over http, where a user without a password is a token.
    const QStringView user = QStringView(url).sliced(hostStart, at - hostStart);
    const QStringView protocol = QStringView(url).first(scheme);
    const bool web = protocol.compare(u"http", Qt::CaseInsensitive) == 0 ||
                     protocol.compare(u"https", Qt::CaseInsensitive) == 0;
    if (!user.contains(u':') && !web) return url;
    return url.left(hostStart) + url.mid(at + 1);
}

std::optional<QString> configValue(QStringView raw)
{
    QString value;
    bool quoted = false;
    qsizetype blanks = 0;  // blanks outside quotes since the last character kept
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // Git's white space: space, tab, carriage return (and line feed, which ends a line).
        if (!quoted && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) {
            if (!value.isEmpty()) ++blanks;
            continue;
        }
        if (!quoted && (c == u';' || c == u'#')) break;
        value.append(QString(blanks, u' '));
        blanks = 0;
        if (c == u'\\') {
            if (++i == raw.size()) return std::nullopt;
            switch (raw[i].unicode()) {
                case u't':
                    value.append(u'\t');
                    break;
                case u'b':
                    value.append(u'\b');
                    break;
                case u'n':
                    value.append(u'\n');
                    break;
                case u'\\':
                case u'"':
                    value.append(raw[i]);
                    break;
                default:
                    return std::nullopt;
            }
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        value.append(c);
    }
    if (quoted) return std::nullopt;
    return value;
}

std::optional<QString> originURL(QStringView config)
{
    bool inOrigin = false;
    for (const QString& raw : configLines(config)) {
        const QString line = trimmedBlanks(raw);
        if (line.startsWith(u'[')) {
            inOrigin = line == u"[remote \"origin\"]";
            continue;
        }
        if (!inOrigin) continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) continue;
        if (trimmedBlanks(QStringView(line).left(equals)) != u"url") continue;
        // The credentials are found in the value git uses, after its quotes are joined.
        const std::optional<QString> value = configValue(QStringView(line).mid(equals + 1));
        if (!value) return std::nullopt;  // git refuses the file
        return withoutUserInfo(*value);
    }
    return std::nullopt;
}

Facts facts(const QString& project)
{
    Facts facts;
    const auto git = gitDirectory(project);
    if (!git) return facts;
    const QString headText = readWhole(*git + QStringLiteral("/HEAD"));
    if (headText.startsWith(u"ref: refs/heads/")) facts.branch = headText.mid(16).trimmed();
    const QString config = readWhole(commonDirectory(*git) + QStringLiteral("/config"));
    const QString reflog = *git + QStringLiteral("/logs/HEAD");
    const QString window = tail(reflog);
    facts.lastCommit = lastCommit(window);
    facts.commits = commits(window);
    facts.localCommits = localCommits(window);
    facts.remote = originURL(config);
    facts.started = started(head(reflog));
    return facts;
}

std::optional<QString> owner(QStringView remote)
{
    QString text = trimmedBlanks(remote);
    if (text.startsWith(u'/') || text.startsWith(u'.') || text.startsWith(u'~') ||
        text.startsWith(u"file:"))
        return std::nullopt;
    if (const qsizetype scheme = text.indexOf(u"://"); scheme >= 0) {
        text = text.mid(scheme + 3);
    } else if (const qsizetype colon = text.indexOf(u':');
               colon >= 0 && !text.left(colon).contains(u'/')) {
        text[colon] = u'/';
    }
    if (const qsizetype at = text.indexOf(u'@'); at >= 0 && !text.left(at).contains(u'/'))
        text = text.mid(at + 1);
    const QStringList pieces = text.split(u'/', Qt::SkipEmptyParts);
    if (pieces.size() < 2) return std::nullopt;
    const QString host = pieces[0].section(u':', 0, 0);
    return (host + u'/' + pieces[1]).toLower();
}

}  // namespace quorlen::GitReader
