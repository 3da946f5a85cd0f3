#include "Preview/ServerOutput.h"

#include "Sites/HugoLog.h"
#include "Sites/HugoServer.h"
#include "Sites/StaticBlog.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

bool isBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x85 || u == 0x2028 ||
           u == 0x2029;
}

qsizetype lastBreak(const QString& text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (isBreak(text[i])) return i;
    return -1;
}

QStringList lines(QStringView text)
{
    QStringList result;
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isBreak(text[i])) {
            if (i > from) result << text.sliced(from, i - from).toString();
            from = i + 1;
        }
    }
    return result;
}

// Whether a line names a round's start, an error or a round's end: one pass over its
// characters, so the many lines that name none cost little.
bool telling(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QStringView rest = line.sliced(i);
        switch (line[i].unicode()) {
            case u'C':
                if (rest.startsWith(u"Change detected")) return true;
                break;
            case u'E':
                if (rest.startsWith(u"ERROR") || rest.startsWith(u"Error: ")) return true;
                break;
            case u'T':
                if (rest.startsWith(u"Total in ")) return true;
                break;
            case u'R':
                if (rest.startsWith(u"Rebuilt in ")) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

// Whether a user-perceived character surely begins at `at`: between two ASCII characters,
// other than CR LF, there is always one, and what follows reads the same without what came
// before.
bool sureBoundary(QStringView text, qsizetype at)
{
    const char16_t before = text[at - 1].unicode(), after = text[at].unicode();
    return before < 0x80 && after < 0x80 && !(before == u'\r' && after == u'\n');
}

// The text cut to its last `count` user-perceived characters. Only the end is read: a window
// from a sure boundary, widened while it holds too few.
void keepLast(QString& text, qsizetype count)
{
    if (text.size() <= count) return;
    for (qsizetype window = 2 * count;; window *= 2) {
        qsizetype from = std::max<qsizetype>(0, text.size() - window);
        while (from > 0 && !sureBoundary(text, from)) --from;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.constData() + from,
                                   text.size() - from);
        finder.toEnd();
        qsizetype seen = 0;
        while (seen < count && finder.toPreviousBoundary() > 0) ++seen;
        if (seen == count) {
            text.remove(0, from + finder.position());
            return;
        }
        if (from == 0) return;
    }
}

}  // namespace

ServerOutput::ServerOutput(PreviewLog& log)
    : m_log(log),
      m_decoders{QStringDecoder(QStringDecoder::Utf8), QStringDecoder(QStringDecoder::Utf8)}
{
}

std::optional<QUrl> ServerOutput::serverAddress(QStringView line)
{
    if (auto url = HugoServer::address(line)) return url;
    return StaticBlog::address(line);
}

ServerOutput::Read ServerOutput::append(QByteArrayView data, bool isError)
{
    const std::scoped_lock held(m_lock);
    // Each stream keeps its own decoder, so a character split over two chunks stays whole.
    const QString text = m_decoders[isError ? 1 : 0].decode(data);
    if (m_written <= HugoLog::runLimit) {
        m_written += data.size();
        const std::scoped_lock logHeld(PreviewLog::lock());
        m_log.writeLocked(data);
        if (m_written > HugoLog::runLimit)
            m_log.noteLocked({u"Its output stops here in the log: over 1 MB this run."_s});
    }
    QString& stream = isError ? m_errors : m_output;
    qsizetype& checked = m_checked[isError ? 1 : 0];
    stream += text;
    // The kept text is cut in bulk, well past its size, so a stream of small chunks costs
    // little; readers get it cut exactly.
    if (stream.size() > 16 * kept) {
        const qsizetype before = stream.size();
        keepLast(stream, kept);
        checked = std::max<qsizetype>(0, checked - (before - stream.size()));
    }
    Read read;
    if (m_found) {
        read.roundEnded = rebuild(text, isError);
        return read;
    }
    // Lines already looked at once cannot hold the address now; only the new ones are read.
    const qsizetype last = lastBreak(stream);
    QStringList candidates;
    if (last >= checked) {
        candidates = lines(QStringView(stream).sliced(checked, last - checked));
        checked = last + 1;
    }
    // A server that prints its address and waits without ending the line is still heard, once
    // the address is followed by more of the line.
    const QStringView rest = QStringView(stream).sliced(last + 1);
    static const QRegularExpression finished(u"https?://\\S+\\s"_s);
    if (rest.size() <= kept && finished.match(rest.toString()).hasMatch())
        candidates << rest.toString();
    for (const QString& line : candidates) {
        if (auto url = serverAddress(line)) {
            m_found = true;
            read.address = url;
            break;
        }
    }
    return read;
}

bool ServerOutput::rebuild(const QString& text, bool isError)
{
    QString& partial = m_partial[isError ? 1 : 0];
    partial += text;
    const qsizetype last = lastBreak(partial);
    if (last < 0) {
        if (partial.size() > 4 * kept) keepLast(partial, kept);
        return false;
    }
    bool ended = false;
    // Only lines that name a round's start, an error or a round's end can move the rounds;
    // the rest of a chatty server's output is passed over without cleaning it.
    const QStringView done = QStringView(partial).first(last);
    qsizetype from = 0;
    for (qsizetype i = 0; i <= done.size(); ++i) {
        if (i < done.size() && !isBreak(done[i])) continue;
        const QStringView line = done.sliced(from, i - from);
        from = i + 1;
        if (line.isEmpty() || !telling(line)) continue;
        ended = m_rebuilds.read(line) || ended;
    }
    partial.remove(0, last + 1);
    return ended;
}

ServerOutput::Settlement ServerOutput::settle()
{
    const std::scoped_lock held(m_lock);
    if (!m_rebuilds.settle()) return {};
    if (m_rebuilds.broken) return {Settled::broke, *m_rebuilds.broken};
    return {Settled::clean, {}};
}

QString ServerOutput::output() const
{
    const std::scoped_lock held(m_lock);
    QString text = m_output;
    keepLast(text, kept);
    return text;
}

QString ServerOutput::errors() const
{
    const std::scoped_lock held(m_lock);
    QString text = m_errors;
    keepLast(text, kept);
    return text;
}

}  // namespace quorlen
