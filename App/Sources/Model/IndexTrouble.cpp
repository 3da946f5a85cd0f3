/*
 * Turns a problem sentence and a look at the disk into one trouble with its advice. `look`
 * collects the facts by trying the folder and the index's files, and `of` weighs them together
 * with the SQLite code named in the sentence. The order of the tests in `of` matters, as the first
 * that fits wins: full disk, folder, index files, and only then what the sentence alone can tell.
 */
#include "Model/IndexTrouble.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// SQLite's primary result codes that name the trouble.
constexpr int kReadOnly = 8;
constexpr int kCorrupt = 11;
constexpr int kFull = 13;
constexpr int kNotADatabase = 26;

// A probe a little larger than nothing: on a full disk making an empty file may still work.
constexpr qsizetype kProbeBytes = 4096;

QString shown(const QString& path)
{
    const QString home = QDir::homePath();
    // The slash after the home folder keeps its neighbours apart: with the home /home/u,
    // /home/u/data is shown as ~/data, while /home/u2/data stays whole.
    if (!home.isEmpty() && home != u"/"_s && path.startsWith(home + u'/'))
        return u"~"_s + path.mid(home.size());
    return path;
}

// The sentence without the statement SQLite was running, which tells the user nothing.
QString plain(const QString& problem)
{
    const qsizetype statement = problem.indexOf(u" - while executing `"_s);
    return statement < 0 ? problem : problem.left(statement);
}

}  // namespace

std::optional<int> IndexTrouble::sqliteCode(const QString& problem)
{
    static const QRegularExpression code(u"SQLite error (\\d+)"_s);
    // From "SQLite error 779" the digits 779 are captured, and 779 & 0xff gives 11, the code of a
    // damaged database.
    const QRegularExpressionMatch match = code.match(problem);
    if (!match.hasMatch()) return std::nullopt;
    // Extended result codes keep the primary code in their low byte.
    return match.captured(1).toInt() & 0xff;
}

IndexTrouble::Facts IndexTrouble::look(const QString& folder, const QStringList& indexFiles)
{
    Facts facts;
    // `mkpath` also succeeds for a folder that is already there, so whether it can be written is
    // left to the probe.
    if (!QDir().mkpath(folder)) {
        facts.folderWritable = false;
        facts.folderReason = u"it couldn't be created"_s;
    } else {
        // The system fills in the XXXXXX with a name not yet taken, and the file is removed when
        // `probe` goes out of scope at the end of this block.
        QTemporaryFile probe(folder + u"/.quorlen-probe-XXXXXX"_s);
        if (!probe.open()) {
            facts.folderWritable = false;
            facts.folderReason = probe.errorString();
        } else if (probe.write(QByteArray(kProbeBytes, '\0')) != kProbeBytes || !probe.flush()) {
            // Written bytes may wait in Qt's buffer, so a disk without room may show itself only
            // at the flush. The folder still counts as writable here, since the probe could be
            // made.
            facts.diskFull = probe.error() != QFileDevice::NoError;
            facts.folderReason = probe.errorString();
        }
    }
    // A second test for a full disk, which does not depend on how the probe went. A volume that is
    // not valid and ready has no free space figure to go by.
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady() && storage.bytesAvailable() == 0)
        facts.diskFull = true;
    // The first file in the list stands for the index, so the database has to come first; an empty
    // list means there is no index.
    facts.indexExists = !indexFiles.isEmpty() && QFileInfo::exists(indexFiles.front());
    // SQLite opens a database it cannot write read-only and says nothing until a write fails:
    // the files are looked at themselves.
    for (const QString& file : indexFiles)
        if (QFileInfo::exists(file) && ::access(QFile::encodeName(file).constData(), W_OK) != 0) {
            facts.indexWritable = false;
            facts.indexReason =
                QFileInfo(file).fileName() + u": "_s + QString::fromLocal8Bit(std::strerror(errno));
            // One file that cannot be written is enough, and the reason names the first one found.
            break;
        }
    return facts;
}

std::optional<IndexTrouble> IndexTrouble::of(const QString& problem, const Facts& facts,
                                             const QString& folder)
{
    const std::optional<int> code = sqliteCode(problem);
    // Matters only once the disk facts have named nothing: a sentence is about the index by its
    // opening words or by a SQLite code anywhere in it.
    const bool aboutIndex = problem.startsWith(u"Couldn't open the index"_s) ||
                            problem.startsWith(u"Couldn't rebuild the index"_s) || code.has_value();
    const QString where = shown(folder);
    const QString again = u" then quit Quorlen and start it again."_s;
    IndexTrouble trouble;
    // Without a sentence of the library's, the look names the trouble itself.
    const auto text = [&](const QString& own) { return problem.isEmpty() ? own : plain(problem); };
    // Tested before the folder because a full disk can also keep the probe from being made, and
    // the folder would then get the blame. A sentence without a code leaves `code` empty, which
    // equals no number, so the facts alone decide.
    if (facts.diskFull || code == kFull) {
        trouble.kind = Kind::diskFull;
        trouble.text = text(u"The disk that holds Quorlen's index is full."_s);
        trouble.advice = u"The disk that holds "_s + where +
                         u" is full, so Quorlen can't save its index. Free some space on it,"_s +
                         again;
        return trouble;
    }
    if (!facts.folderWritable) {
        trouble.kind = Kind::folderReadOnly;
        trouble.text = text(u"Quorlen's data folder can't be written."_s);
        trouble.advice = u"Quorlen can't write in its data folder "_s + where + u" ("_s +
                         facts.folderReason + u"). Make the folder writable,"_s + again;
        return trouble;
    }
    if (facts.indexExists && !facts.indexWritable) {
        trouble.kind = Kind::indexReadOnly;
        trouble.text = text(u"Quorlen's index can't be written, so nothing you change is kept."_s);
        trouble.advice = u"Quorlen can't write its index in "_s + where + u" ("_s +
                         facts.indexReason + u"). Make its files writable,"_s + again;
        return trouble;
    }
    // An empty sentence ends here too, as it has neither the opening words nor a code.
    if (!aboutIndex) return std::nullopt;
    trouble.text = plain(problem);
    if (code == kCorrupt || code == kNotADatabase) {
        trouble.kind = Kind::damaged;
        trouble.advice =
            u"Quorlen's index is damaged. Keep it aside and read your folders again: your "_s
            u"notes are not touched, and the damaged index stays beside the new one."_s;
        // Stays false for a full disk or missing write access, where a new index in the same
        // folder would meet the same obstacle.
        trouble.setAside = true;
        return trouble;
    }
    // SQLite met a read-only database although the look found nothing unwritable. There is no
    // reason from the system to quote, so the advice names both the folder and the files.
    if (code == kReadOnly) {
        trouble.kind = Kind::indexReadOnly;
        trouble.advice = u"Quorlen can't write its index in "_s + where +
                         u". Make the folder and its index files writable,"_s + again;
        return trouble;
    }
    // What remains is a sentence about the index with no code, or with one not handled above, such
    // as 10.
    trouble.kind = Kind::other;
    trouble.advice =
        u"Quit Quorlen and start it again. If this keeps happening, keep the index aside and "_s
        u"read your folders again: your notes are not touched."_s;
    trouble.setAside = true;
    return trouble;
}

}  // namespace quorlen
