/*
 * Builds the description of one watched folder and turns folder-relative paths into absolute ones.
 * Loading resolves the folder's path, derives the nested folders and the config file's path from
 * it, and opens the settings file last, because absolute needs url and configFile to find it. The
 * const methods then read these fields: the settings file's relative path may lead to a config
 * directory, while other paths are joined to the folder.
 */
#include "Scan/RootContext.h"

#include "Paths/PathOrder.h"

#include "Scan/FileStat.h"
#include "Scan/JoinedPath.h"
#include "Scan/Sha256.h"
#include "Text/TextFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace quorlen {

namespace {

const QString kSettingsName = QStringLiteral(".quorlen.toml");

bool isLetterMarkOrDigit(char32_t c)
{
    switch (QChar::category(c)) {
        case QChar::Letter_Uppercase:
        case QChar::Letter_Lowercase:
        case QChar::Letter_Titlecase:
        case QChar::Letter_Modifier:
        case QChar::Letter_Other:
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Number_DecimalDigit:
        case QChar::Number_Letter:
        case QChar::Number_Other:
            return true;
        default:
            return false;
    }
}

// Every character but letters, marks and digits as "%XX" per UTF-8 byte; none when the text
// holds a lone surrogate and so has no UTF-8 form.
std::optional<QString> percentEncoded(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype width = 1;
        // A surrogate pair is handled as one character, so both halves are kept or encoded
        // together.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        } else if (text[i].isSurrogate()) {
            return std::nullopt;
        }
        const QStringView character = QStringView(text).mid(i, width);
        if (isLetterMarkOrDigit(c)) {
            result += character;
        } else {
            // A slash, byte 0x2F, becomes %2F. The cast to quint8 keeps bytes from 0x80 up from
            // counting as negative where char is signed.
            for (const char byte : character.toUtf8())
                result += QStringLiteral("%%1").arg(quint8(byte), 2, 16, QChar(u'0')).toUpper();
        }
        i += width;
    }
    return result;
}

}  // namespace

RootContext RootContext::load(const QString& id, const QString& url, const QStringList& others,
                              const std::optional<QString>& configDirectory)
{
    RootContext context;
    context.id = id;
    context.url = realPath(url);

    // The closing slash keeps "/a/bc" from passing as a folder inside "/a/b"; a path such as "/"
    // already has it.
    const QString prefix = context.url.endsWith(u'/') ? context.url : context.url + u'/';
    for (const QString& other : others) {
        if (other == context.url || !other.startsWith(prefix)) continue;
        const QString rest = other.mid(prefix.size());
        if (!rest.isEmpty()) context.nested << rest;
    }
    // Sorting makes walkKey independent of the order in which the other folders are passed.
    std::sort(context.nested.begin(), context.nested.end(), PathOrder::less);

    if (configDirectory) context.configFile = configFileFor(context.url, *configDirectory);

    QFile file(context.absolute(kSettingsName));
    if (!file.open(QIODevice::ReadOnly)) return context;
    const QByteArray bytes = file.readAll();
    // readAll also returns what it got before a failure, so this check keeps a truncated file from
    // being parsed as the settings.
    if (file.error() != QFileDevice::NoError) return context;
    const auto decoded = TextFile::decode(bytes);
    if (!decoded) return context;
    context.config = RootConfig::parse(decoded->text);
    context.configHash = sha256(bytes);
    return context;
}

QString RootContext::configFileFor(const QString& folder, const QString& configDirectory)
{
    const QString resolved = realPath(folder);
    // "/srv/notes" gives "%2Fsrv%2Fnotes.toml"; a path with no UTF-8 form falls back to its last
    // component.
    QString name = percentEncoded(resolved).value_or(QFileInfo(resolved).fileName());
    name += QStringLiteral(".toml");
    return configDirectory.endsWith(u'/') ? configDirectory + name : configDirectory + u'/' + name;
}

QString RootContext::absolute(QStringView path) const
{
    return liesElsewhere(path) ? *configFile : within(path);
}

QString RootContext::within(QStringView path) const
{
    return path.isEmpty() ? url : joinedPath(url, path);
}

bool RootContext::liesElsewhere(QStringView path) const
{
    return configFile && path == kSettingsName;
}

bool RootContext::isNested(QStringView path) const
{
    // A nested "a/b" covers "a/b" and "a/b/c" but not "a/bc", hence the test for a slash.
    for (const QString& folder : nested)
        if (path == folder ||
            (path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/'))
            return true;
    return false;
}

QByteArray RootContext::walkKey() const
{
    // Without a settings hash the key rests on the nested folders and the literal alone.
    QByteArray bytes = configHash.value_or(QByteArray());
    bytes += nested.join(u'\n').toUtf8();
    bytes += QByteArrayLiteral("markers-4");
    return sha256(bytes);
}

}  // namespace quorlen
