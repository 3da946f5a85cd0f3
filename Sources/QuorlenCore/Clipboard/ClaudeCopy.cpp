/*
 * Makes file names for copied files and images. plain() splits a name, cleans both parts and joins
 * them again, while imageName() builds one from a date; free() then numbers a name that is already
 * in the caller's set. Nothing here touches the disk, so a result is only as unique as the set
 * passed in.
 */
#include "Clipboard/ClaudeCopy.h"

#include "Text/Unicode.h"

using namespace Qt::StringLiterals;

namespace quorlen::ClaudeCopy {

namespace {

// "My Report (final)" becomes "my-report-final-" and, once its ends are trimmed,
// "my-report-final". A slash turns into "-" as well, so the result is a single path component.
QString clean(QStringView text)
{
    const QString folded = Unicode::lowercased(
        Unicode::folded(text, Unicode::Folding{Unicode::Folding::Case::lowered, false, false}));
    QString out;
    out.reserve(folded.size());
    for (const Unicode::Scalar& s : Unicode::scalars(folded)) {
        const char32_t c = s.value;
        const bool kept = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
                          (c >= U'0' && c <= U'9') || c == U'.' || c == U'_' || c == U'-';
        if (kept) {
            // Dashes of the name itself are appended unchecked, so "a -b" gives "a--b" here; the
            // loop further down reduces it to "a-b".
            out.append(QChar(static_cast<char16_t>(c)));
        } else if (!out.endsWith(u'-')) {
            out.append(u'-');
        }
    }
    while (out.contains(u"--"_s)) out.replace(u"--"_s, u"-"_s);
    qsizetype begin = 0;
    qsizetype end = out.size();
    while (begin < end && (out[begin] == u'-' || out[begin] == u'.')) ++begin;
    while (end > begin && (out[end - 1] == u'-' || out[end - 1] == u'.')) --end;
    return out.mid(begin, end - begin);
}

}  // namespace

QString folder(quint32 uid)
{
    return u"/tmp/quorlen-"_s + QString::number(uid);
}

std::pair<QString, QString> splitExtension(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // Covers both no dot (-1) and a leading one (0): ".profile" has no extension. The extension
    // comes first in the pair.
    if (dot <= 0) return {QString(), name.toString()};
    return {name.mid(dot + 1).toString(), name.left(dot).toString()};
}

std::optional<QString> plain(QStringView name)
{
    const auto [ext, base] = splitExtension(name);
    const QString b = clean(base);
    if (b.isEmpty()) return std::nullopt;
    const QString e = clean(ext);
    if (e.isEmpty()) return b;
    return b + u'.' + e;
}

// The name goes down to the minute only, so two images of the same minute get the same name until
// free() numbers one.
QString imageName(bool screenshot, const QDateTime& date, QStringView ext, const QTimeZone& zone)
{
    const QDateTime local = date.toTimeZone(zone);
    const QDate day = local.date();
    const QTime time = local.time();
    return (screenshot ? u"screenshot-"_s : u"image-"_s) +
           QString::asprintf("%04d-%02d-%02d-%02d%02d", day.year(), day.month(), day.day(),
                             time.hour(), time.minute()) +
           u'.' + ext.toString();
}

bool halves(bool half, int width, int height)
{
    return half && width >= 64 && height >= 64;
}

// The JPEG option wins over halving, and a halved JPEG image without it becomes "png".
QString imageExtension(bool jpeg, bool halved, bool isJpeg)
{
    if (jpeg) return u"jpg"_s;
    if (halved) return u"png"_s;
    return isJpeg ? u"jpg"_s : u"png"_s;
}

QString free(const QString& name, const QSet<QString>& taken)
{
    if (!taken.contains(name)) return name;
    const auto [ext, base] = splitExtension(name);
    // Ends because the set is finite. With "shot.png" and "shot-2.png" taken, the result is
    // "shot-3.png".
    for (int n = 2;; ++n) {
        const QString candidate =
            base + u'-' + QString::number(n) + (ext.isEmpty() ? QString() : u'.' + ext);
        if (!taken.contains(candidate)) return candidate;
    }
}

}  // namespace quorlen::ClaudeCopy
