/*
 * Puts images and files into one private folder and returns the full paths of what it wrote. The
 * three write calls share a route: open() takes the folder, prunes it and lists the names left in
 * it, place() picks a free name, and the bytes are created or copied under that name. If the
 * folder can't be opened, the result is an empty list. The clock is held by reference and must
 * outlive the object.
 */
#include "Exchange/CopyForClaude.h"

#include "Clipboard/ClaudeCopy.h"
#include "Exchange/ExchangeLog.h"
#include "Model/Clock.h"
#include "PrivateFolder.h"

#include <QFileInfo>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

// The folder opened for one call, with the names already in it and those this call placed.
struct CopyForClaude::Open {
    PrivateFolder folder;
    QSet<QString> taken;

    // Records the name as soon as it is chosen, so two sources called notes.txt in one call get
    // different names. It stays taken even if the copy then fails.
    QString place(const QString& name)
    {
        QString free = ClaudeCopy::free(name, taken);
        taken.insert(free);
        return free;
    }
};

CopyForClaude::CopyForClaude(QString folder, quint32 owner, const Clock& clock)
    : m_folder(std::move(folder)), m_owner(owner), m_clock(clock)
{
}

// The same user id picks the folder and is the owner expected of it, so the two always match.
CopyForClaude::CopyForClaude(const Clock& clock)
    : CopyForClaude(ClaudeCopy::folder(::getuid()), ::getuid(), clock)
{
}

bool CopyForClaude::offered()
{
    static const bool offered = !qEnvironmentVariableIsSet("APP_SANDBOX_CONTAINER_ID");
    return offered;
}

std::optional<CopyForClaude::Open> CopyForClaude::open() const
{
    auto folder = PrivateFolder::own(m_folder, m_owner);
    if (!folder) {
        qCWarning(lcExchange).noquote() << u"Copy for Claude: "_s + folder.error();
        return std::nullopt;
    }
    // Pruning comes before the listing, so names freed by expired copies can be used again.
    prune(*folder);
    Open out{std::move(*folder), {}};
    if (const auto entries = out.folder.entries())
        for (const auto& entry : *entries) out.taken.insert(entry.name);
    return out;
}

QStringList CopyForClaude::writeImage(const Image& image, const QDateTime& date,
                                      const QTimeZone& zone) const
{
    auto folder = open();
    if (!folder) return {};
    const QString name =
        folder->place(ClaudeCopy::imageName(image.screenshot, date, image.ext, zone));
    if (!folder->folder.create(name, image.bytes)) return {};
    return {m_folder + u'/' + name};
}

QStringList CopyForClaude::writeFileImage(const QString& fileName, const Image& image) const
{
    auto folder = open();
    if (!folder) return {};
    // The base comes from the source file's name but the extension from the image, so the name
    // fits the bytes saved. When plain() yields nothing, the base is "image".
    const QString base = ClaudeCopy::splitExtension(fileName).second;
    const QString name =
        folder->place(ClaudeCopy::plain(base).value_or(u"image"_s) + u'.' + image.ext);
    if (!folder->folder.create(name, image.bytes)) return {};
    return {m_folder + u'/' + name};
}

// Copies are dated now because prune() goes by modification time; a source last changed a week ago
// would otherwise be due for deletion at once.
QStringList CopyForClaude::writeFiles(const QStringList& paths) const
{
    auto folder = open();
    if (!folder) return {};
    QStringList out;
    for (const QString& path : paths) {
        const QFileInfo source(path);
        // A link whose target is gone also counts as missing, and is skipped without a log line.
        if (!source.exists()) continue;
        const QString name =
            folder->place(ClaudeCopy::plain(source.fileName()).value_or(u"file"_s));
        // One failed copy doesn't stop the rest, so the result can be shorter than the input and
        // positions in the two lists need not match.
        if (const auto copied = folder->folder.copyIn(name, path); !copied) {
            qCWarning(lcExchange).noquote() << u"Copy for Claude: "_s + copied.error();
            continue;
        }
        (void)folder->folder.setModified(name, m_clock.now());
        out.append(m_folder + u'/' + name);
    }
    return out;
}

void CopyForClaude::prune(const PrivateFolder& folder) const
{
    const QDateTime now = m_clock.now();
    const auto entries = folder.entries();
    if (!entries) return;
    for (const auto& entry : *entries) {
        // An unreadable time gives an age of zero, which keeps the entry.
        const QDateTime modified = entry.modified.value_or(now);
        if (modified.msecsTo(now) >= ClaudeCopy::keep * 1000) (void)folder.remove(entry.name);
    }
}

// exists() follows links and is false for a dangling one, so the separate link check sends such a
// path on to own(), where a failure is logged, instead of treating it as no folder.
void CopyForClaude::prune() const
{
    // Pruning only looks at a folder that is already ours; it never makes one.
    if (!QFileInfo::exists(m_folder) && !QFileInfo(m_folder).isSymLink()) return;
    const auto folder = PrivateFolder::own(m_folder, m_owner);
    if (!folder) {
        qCWarning(lcExchange).noquote() << u"Copy for Claude: "_s + folder.error();
        return;
    }
    prune(*folder);
}

QString CopyForClaude::pasteText(const QStringList& paths)
{
    return paths.join(u'\n');
}

}  // namespace quorlen
