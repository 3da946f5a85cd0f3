/*
 * Builds and checks the `hugo server` commands of a preview and reads the server's address and the
 * reason for a failure from its output. prepared(), port() and setsPort() all split a command with
 * words(), so they agree on where an argument begins. The values flow in one direction: prepared()
 * settles the port and base URL of a run, address() finds the server's root in what that run
 * prints, and pageURL() puts the base path and a page onto that root. Nothing is kept between
 * calls but constant lists and patterns.
 */
#include "Sites/HugoServer.h"

#include "Sites/HugoServerText.h"
#include "Sites/SiteText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

namespace quorlen {

namespace {

// Decimal digits with an optional leading sign, and nothing else.
std::optional<int> wholeNumber(QStringView word)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(word).hasMatch()) return std::nullopt;
    bool ok = false;
    // The digits can still be too many for an int, so "99999999999" gives none.
    const int value = word.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The ranges are spelled out because QChar's own letter and digit tests also accept characters
// outside ASCII.
bool isSafeCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'.' || u == u'_' || u == u'~' || u == u'-' || u == u'/';
}

}  // namespace

const QString& HugoServer::defaultCommand()
{
    static const QString command = QStringLiteral("hugo server -D -F --renderToMemory");
    return command;
}

const QStringList& HugoServer::oldDefaults()
{
    static const QStringList commands{QStringLiteral("hugo server -D"),
                                      QStringLiteral("hugo server -D -F")};
    return commands;
}

const QStringList& HugoServer::knownMountSources()
{
    static const QStringList sources{QStringLiteral("content"),    QStringLiteral("data"),
                                     QStringLiteral("layouts"),    QStringLiteral("i18n"),
                                     QStringLiteral("archetypes"), QStringLiteral("assets"),
                                     QStringLiteral("static")};
    return sources;
}

QStringList HugoServer::words(QStringView command)
{
    QStringList result;
    // -1 means no word is open; otherwise this is the offset where the current word began. White
    // space closes a word, so one that runs to the end of the command is added after the loop.
    qsizetype start = -1;
    for (const Unicode::Scalar& s : Unicode::scalars(command)) {
        if (Unicode::isWhiteSpace(s.value)) {
            if (start >= 0) result << command.mid(start, s.offset - start).toString();
            start = -1;
        } else if (start < 0) {
            start = s.offset;
        }
    }
    if (start >= 0) result << command.mid(start).toString();
    return result;
}

bool HugoServer::isSafeArgument(QStringView value)
{
    if (value.isEmpty() || value.startsWith(u'-')) return false;
    for (const QChar c : value)
        if (!isSafeCharacter(c)) return false;
    // Only a whole component counts: "a..b" passes, "a/../b" doesn't. Empty components are
    // accepted, so a leading "/" or a "//" is no reason to refuse.
    for (QStringView component : value.split(u'/'))
        if (component == u"." || component == u"..") return false;
    return true;
}

QString HugoServer::plain(QStringView line)
{
    return HugoServerText::plain(line);
}

std::optional<QUrl> HugoServer::address(QStringView output)
{
    static const QString marker = QStringLiteral("Web Server is available at ");
    static const QString bindMarker = QStringLiteral("(bind address ");
    // Colour codes go first, since one inside a marker or the address would break the search or
    // the parsing.
    const QString text = plain(output);
    const qsizetype at = text.indexOf(marker);
    if (at < 0) return std::nullopt;
    QString written;
    for (const Unicode::Scalar& s : Unicode::scalars(QStringView(text).mid(at + marker.size()))) {
        if (Unicode::isWhiteSpace(s.value)) break;
        written += QStringView(text).mid(at + marker.size() + s.offset, s.width);
    }
    // An address written without a scheme still parses, but the result would then have none to
    // open it with.
    if (written.startsWith(u"//")) written.prepend(QStringLiteral("http:"));
    QUrl url(written, QUrl::StrictMode);
    // port() is -1 when the address names no port, so a port must be written out even if it is the
    // scheme's default.
    if (!url.isValid() || url.host().isEmpty() || url.port() < 0) return std::nullopt;
    const qsizetype bind = text.indexOf(bindMarker);
    // The bind address replaces the printed host only where the two need to agree. A wildcard such
    // as "::" is for listening and not for connecting, so it becomes the IPv4 loopback address,
    // and a loopback address is used as it stands, without brackets. With any other bind address
    // the printed host stays.
    if (bind >= 0) {
        const QStringView after = QStringView(text).mid(bind + bindMarker.size());
        const qsizetype close = after.indexOf(u')');
        if (close >= 0) {
            const QString host = SiteText::trimmed(after.first(close), u"[] ");
            if (host.isEmpty() || host == u"0.0.0.0" || host == u"::")
                url.setHost(QStringLiteral("127.0.0.1"));
            else if (host.startsWith(u"127.") || host == u"::1")
                url.setHost(host);
        }
    }
    // The path has to go because pageURL() adds the site's base path itself; kept here, "/blog/"
    // would appear twice in a page's address.
    url.setPath(QString());
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

// Joins server path, base path and page with one slash at each seam. An empty server path, base
// path "/blog/" and page "/posts/a/" give "/blog/" and then "/blog/posts/a/". Without a base URL
// or a page that part is left out.
QUrl HugoServer::pageURL(const QUrl& server, const std::optional<QUrl>& baseURL,
                         QStringView pagePath)
{
    const QString basePath =
        baseURL ? SiteText::trimmed(baseURL->path(QUrl::FullyDecoded), u"/") : QString();
    QString path = server.path(QUrl::FullyDecoded);
    if (!basePath.isEmpty()) {
        if (!path.endsWith(u'/')) path += u'/';
        path += basePath + u'/';
    }
    QStringView page = pagePath;
    while (page.startsWith(u'/')) page = page.mid(1);
    if (!page.isEmpty()) {
        if (!path.endsWith(u'/')) path += u'/';
        path += page;
    }
    QUrl url = server;
    // The parts were joined in decoded form, so QUrl must do the encoding; a "%" in a page path
    // then stands for itself.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

std::optional<QString> HugoServer::errorLine(QStringView output,
                                             const std::optional<QString>& folder)
{
    std::optional<QString> answer;
    const QStringList errors = errorLines(output);
    if (!errors.isEmpty()) {
        // With several errors the last one is the answer.
        answer = errors.last();
    } else {
        const QStringList lines = LineSplit::strings(output, SiteText::kFilledLines);
        // Without error lines, the search runs upwards from the end and stops at the first line
        // that is neither empty nor Hugo's count. Output with no such line gives none.
        for (qsizetype i = lines.size() - 1; i >= 0 && !answer; --i) {
            const QString line = plain(lines[i]);
            if (line.isEmpty() || HugoServerText::isCountLine(line)) continue;
            if (line.startsWith(u"ERROR "))
                answer = line.mid(6);
            else if (line.startsWith(u"Error: "))
                answer = line.mid(7);
            else
                answer = line;
        }
    }
    if (answer && folder) answer = HugoServerText::relative(*answer, *folder);
    return answer;
}

HugoServer::Failure HugoServer::failure(qint32 status, QStringView output)
{
    // By shell convention 126 means the command could not be executed and 127 that it was not
    // found.
    if (status == 126 || status == 127) return Failure::command;
    for (const QStringView phrase :
         {QStringView(u"unknown flag"), QStringView(u"unknown shorthand flag"),
          QStringView(u"unknown command"), QStringView(u"command not found")})
        if (output.contains(phrase)) return Failure::command;
    // This must come before the usage test: output that holds both texts is put down to the site.
    if (output.contains(u"ERROR command error:")) return Failure::site;
    if (output.contains(u"\nUsage:\n")) return Failure::command;
    return Failure::site;
}

// Works by appending to the command text. "hugo server" with base path "blog" and free port 4000
// gains "--port 4000" and a base URL on port 4000 with the path "/blog/". Commands other than
// `hugo server` or `hugo serve` come back unchanged.
QString HugoServer::prepared(QStringView command, QStringView basePath,
                             const std::function<std::optional<int>()>& freePort)
{
    const QStringList given = words(command);
    if (given.size() < 2 || given[0] != u"hugo" || (given[1] != u"server" && given[1] != u"serve"))
        return command.toString();
    QString result = command.toString();
    std::optional<int> chosen = port(command);
    // A port that is named but can't be read, as in "--port abc", gets no second flag. `chosen`
    // then stays empty and no base URL is added either. freePort() is called only when it is
    // needed.
    if (!chosen && !setsPort(command)) {
        if (const std::optional<int> free = freePort()) {
            result += QStringLiteral(" --port %1").arg(*free);
            chosen = free;
        }
    }
    // A base URL already in the command wins, though a port added above is kept.
    for (const QString& word : given)
        if (word == u"-b" || word == u"--baseURL" || word.startsWith(u"--baseURL=") ||
            word.startsWith(u"-b="))
            return result;
    if (!chosen) return result;
    const QString base = SiteText::trimmed(basePath, u"/");
    if (!base.isEmpty() && !isSafeArgument(base)) return result;
    const QString path = base.isEmpty() ? QStringLiteral("/") : u'/' + base + u'/';
    return result + QStringLiteral(" --baseURL http://127.0.0.1:%1").arg(*chosen) + path;
}

// The first flag that has a value decides, even if that value is no number: "--port=abc" gives
// none without looking further. A "-p" as the last word has no value and is passed over.
std::optional<int> HugoServer::port(QStringView command)
{
    const QStringList given = words(command);
    for (qsizetype i = 0; i < given.size(); ++i) {
        const QString& word = given[i];
        if (word.startsWith(u"--port=")) return wholeNumber(QStringView(word).mid(7));
        if ((word == u"-p" || word == u"-P" || word == u"--port") && i + 1 < given.size())
            return wholeNumber(given[i + 1]);
    }
    return std::nullopt;
}

// True even when the number is missing or unreadable, which lets prepared() tell such a command
// from one that names no port.
bool HugoServer::setsPort(QStringView command)
{
    for (const QString& word : words(command))
        if (word == u"-p" || word == u"--port" || word.startsWith(u"--port=")) return true;
    return false;
}

bool HugoServer::isPreviewConfig(QStringView fileName)
{
    // Empty pieces are dropped, so ".preview.toml" leaves two pieces and is refused for having no
    // name, while "site.preview.toml" leaves three.
    const QList<QStringView> pieces = fileName.split(u'.', Qt::SkipEmptyParts);
    if (pieces.size() < 3 || pieces[pieces.size() - 2] != u"preview") return false;
    const QStringView last = pieces.last();
    return last == u"toml" || last == u"yaml" || last == u"yml" || last == u"json";
}

// Scans line by line and doesn't parse TOML: `source = "content/en" # English` gives "content/en",
// as the text after the closing quote is ignored. Values keep the file's order and repeats.
QStringList HugoServer::mountSources(QStringView toml)
{
    QStringList result;
    for (const QString& line : LineSplit::strings(toml, SiteText::kFilledLines)) {
        const QString t = SiteText::trimmed(line, u" \t");
        if (!t.startsWith(u"source")) continue;
        const qsizetype equals = t.indexOf(u'=');
        if (equals < 0) continue;
        const QString value = SiteText::trimmed(QStringView(t).mid(equals + 1), u" \t");
        if (!value.startsWith(u'"')) continue;
        const qsizetype close = value.indexOf(u'"', 1);
        if (close < 0) continue;
        const QString source = value.mid(1, close - 1);
        // The whole value is compared, so "content" is dropped but "content/en" is kept.
        if (!knownMountSources().contains(source)) result << source;
    }
    return result;
}

std::optional<QString> HugoServer::command(QStringView config, QStringView preview)
{
    if (!isSafeArgument(config) || !isSafeArgument(preview)) return std::nullopt;
    // No space may follow the comma, since words() would split the two names into separate
    // arguments.
    return QStringLiteral("hugo server -D -F --renderToMemory --config ") + config.toString() +
           u',' + preview.toString();
}

}  // namespace quorlen
