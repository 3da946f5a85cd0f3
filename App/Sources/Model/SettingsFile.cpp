/*
 * Decides at launch which file the settings store may use, before the store touches it. `prepare`
 * checks in order what the path is, whether its bytes can be read and parsed, and whether the file
 * can be replaced; a check that fails calls `hold`, which swaps the path for a scratch one and
 * ends the look. Damaged bytes are the exception: once a copy is kept beside the file, the
 * original path stays in use and the checks go on. `notice` later turns the finding and the stored
 * reason into the user's text.
 */
#include "Model/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Copies made in one second get a number after the time.
constexpr int kNameTries = 100;

QString systemWords(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path as the user knows it: the home folder as "~".
QString shown(const QString& path)
{
    // The slash after the home folder keeps its neighbours out: with home `/home/me`,
    // `/home/me/a.json` becomes `~/a.json`, while `/home/meadow/a.json` stays whole.
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != u"/"_s && path.startsWith(home + u'/'))
        return u"~"_s + path.mid(home.size());
    return path;
}

// Whether a new file can be made in `folder` (made first when missing), as the settings store
// does when it saves; `reason` takes the system's words when not.
bool canWriteIn(const QString& folder, QString& reason)
{
    if (!QDir().mkpath(folder)) {
        reason = u"couldn't create the folder"_s;
        return false;
    }
    // Making a file settles the question where permission bits may not, as on a read-only mount.
    // The probe is removed again when it goes out of scope.
    QTemporaryFile probe(folder + u"/.settings-probe-XXXXXX"_s);
    if (!probe.open()) {
        reason = probe.errorString();
        return false;
    }
    return true;
}

}  // namespace

// Ownership of the scratch folder moves too, so a moved-from object deletes nothing. The folder
// behind a scratch `path()` lasts only as long as the object now holding it.
SettingsFile::SettingsFile(SettingsFile&&) noexcept = default;
SettingsFile& SettingsFile::operator=(SettingsFile&&) noexcept = default;
SettingsFile::~SettingsFile() = default;

bool SettingsFile::readable(const QByteArray& bytes)
{
    // Qt reports empty input as a parse error, so a blank file has to be accepted before parsing.
    if (bytes.trimmed().isEmpty()) return true;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

// Only the last extension goes behind the time: "app.settings.json" gives
// "app.settings-unreadable-20250310-090000.json".
QString SettingsFile::keptName(const QString& path, const QDateTime& now)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return info.completeBaseName() + u"-unreadable-"_s +
           now.toLocalTime().toString(u"yyyyMMdd-HHmmss"_s) +
           (suffix.isEmpty() ? QString() : u"."_s + suffix);
}

SettingsFile SettingsFile::prepare(const QString& path, const QDateTime& now)
{
    SettingsFile file;
    file.m_original = path;
    file.m_path = path;
    const QByteArray native = QFile::encodeName(path);
    const QString folder = QFileInfo(path).absolutePath();

    struct stat link {};
    // `lstat` sees the link itself, so a link whose target is gone counts as present and goes on
    // to `stat` below, which makes it `notAFile`.
    if (::lstat(native.constData(), &link) != 0) {
        if (errno != ENOENT) {
            file.m_reason = systemWords(errno);
            file.hold(Finding::unreadable, {});
            return file;
        }
        // Nothing there yet: the store makes the file, when its folder takes it.
        if (!canWriteIn(folder, file.m_reason)) file.hold(Finding::notWritable, {});
        return file;
    }
    // Only a regular file, or a link to one, is ever written over; anything else stays as it is.
    struct stat target {};
    if (::stat(native.constData(), &target) != 0 || !S_ISREG(target.st_mode)) {
        file.hold(Finding::notAFile, {});
        return file;
    }
    QFile reading(path);
    if (!reading.open(QIODevice::ReadOnly)) {
        file.m_reason = reading.errorString();
        file.hold(Finding::unreadable, {});
        return file;
    }
    const QByteArray bytes = reading.readAll();
    const bool settings = readable(bytes);
    if (!settings) {
        // The user's bytes are kept before the store's first save can replace them.
        QString kept;
        for (int n = 1; n <= kNameTries && kept.isEmpty(); ++n) {
            QString name = keptName(path, now);
            // A second copy within the same second becomes
            // "settings-unreadable-20250310-090000-2.json"; a name without an extension takes the
            // number at its end.
            if (n > 1)
                name.insert(name.lastIndexOf(u'.') > 0 ? name.lastIndexOf(u'.') : name.size(),
                            u"-"_s + QString::number(n));
            const QString candidate = folder + u'/' + name;
            // `exists` follows links and is false for a dangling one, so links are ruled out
            // separately.
            if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
                kept = candidate;
        }
        QSaveFile copy(kept);
        // Without the fallback the copy appears only through `commit`, whole or not at all, and a
        // folder that takes no new file makes `open` fail.
        copy.setDirectWriteFallback(false);
        if (kept.isEmpty() || !copy.open(QIODevice::WriteOnly) ||
            copy.write(bytes) != bytes.size() || !copy.commit()) {
            file.m_reason = kept.isEmpty() ? u"no free name"_s : copy.errorString();
            file.hold(Finding::notKeptAside, {});
            return file;
        }
        file.m_keptAs = kept;
        file.m_finding = Finding::keptAside;
    }
    // The store saves through a new file beside the link's target, then puts it in its place.
    const QString real = QFileInfo(path).canonicalFilePath();
    // A damaged file that gets this far already has its copy, but `hold` replaces the `keptAside`
    // finding, and the scratch file is left unseeded rather than given the bad bytes.
    if (::access(QFile::encodeName(real).constData(), W_OK) != 0) {
        file.m_reason = systemWords(errno);
        file.hold(Finding::notWritable, settings ? bytes : QByteArray());
        return file;
    }
    if (!canWriteIn(QFileInfo(real).absolutePath(), file.m_reason))
        file.hold(Finding::notWritable, settings ? bytes : QByteArray());
    return file;
}

void SettingsFile::hold(Finding finding, const QByteArray& bytes)
{
    m_finding = finding;
    m_scratch = std::make_unique<QTemporaryDir>();
    m_path = m_scratch->filePath(u"settings.json"_s);
    // With no bytes no seed file is made, so the store finds nothing at the scratch path and
    // starts from its defaults.
    if (!m_scratch->isValid() || bytes.isEmpty()) return;
    QFile seed(m_path);
    if (seed.open(QIODevice::WriteOnly)) seed.write(bytes);
}

std::optional<SettingsFile::Notice> SettingsFile::notice() const
{
    // `lasting` goes with the findings that put the settings in scratch. `keptAside` leaves it out
    // because its changes are saved in the real file.
    static const QString lasting = u"Settings you change now last until Quorlen quits."_s;
    static const QString left =
        u"Quorlen leaves it as it is and uses its default settings. "_s + lasting;
    const QString where = shown(m_original);
    switch (m_finding) {
        case Finding::usable:
            return std::nullopt;
        case Finding::keptAside:
            return Notice{
                u"Your settings file couldn't be read, so Quorlen started with its "_s
                u"default settings."_s,
                u"The file is kept beside it as "_s +
                    QFileInfo(m_keptAs.value_or(QString())).fileName() + u"."_s};
        case Finding::notKeptAside:
            return Notice{u"Your settings file "_s + where +
                              u" couldn't be read, and no copy of it could be kept ("_s + m_reason +
                              u")."_s,
                          left};
        case Finding::notAFile:
            return Notice{where + (QFileInfo(m_original).isSymLink()
                                       ? u" is a link to something that isn't a file."_s
                                       : u" isn't a file."_s),
                          left};
        case Finding::unreadable:
            return Notice{u"Quorlen couldn't read "_s + where + u" ("_s + m_reason + u")."_s, left};
        case Finding::notWritable:
            return Notice{u"Quorlen can't save its settings in "_s +
                              shown(QFileInfo(m_original).absolutePath()) + u" ("_s + m_reason +
                              u")."_s,
                          lasting + u" Make the folder writable to keep them."_s};
    }
    return std::nullopt;
}

}  // namespace quorlen
