#include "Store/OpenSeenMarks.h"

#include "Store/StoredItem.h"

#include <algorithm>

namespace quorlen {

namespace {

// Appends the UTF-8 bytes of `text`: ASCII byte by byte, anything else through the full
// conversion.
void appendUtf8(std::string& into, const QString& text)
{
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    bool ascii = true;
    for (qsizetype i = 0; i < size && ascii; ++i) ascii = chars[i] < 0x80;
    if (!ascii) {
        const QByteArray utf8 = text.toUtf8();
        into.append(utf8.constData(), size_t(utf8.size()));
        return;
    }
    const size_t at = into.size();
    into.resize(at + size_t(size));
    for (qsizetype i = 0; i < size; ++i) into[at + size_t(i)] = char(chars[i]);
}

// Byte by byte, as the table orders its keys.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    return QtPrivate::compareMemory(a, b);
}

}  // namespace

void OpenSeenMarks::add(const QString& rootID, const QString& path, QByteArrayView key,
                        quint32 moment, bool onFirstRead, bool staleSquashed)
{
    if (m_files.empty() || m_files.back().file.root != rootID || m_files.back().file.path != path)
        m_files.push_back({RootPath{rootID, path}, m_marks.size(), m_marks.size()});
    m_marks.push_back(
        {quint32(m_keys.size()), quint32(key.size()), moment, onFirstRead, staleSquashed});
    m_keys.append(key);
    m_files.back().end = m_marks.size();
}

quint32 OpenSeenMarks::addMoment(const QDateTime& moment)
{
    m_moments.push_back(moment);
    return quint32(m_moments.size() - 1);
}

OpenSeenMarks::File OpenSeenMarks::of(const RootPath& file, size_t* from) const
{
    File found;
    const auto before = [&](const FileRange& range) { return range.file < file; };
    auto at = m_files.begin();
    if (from) {
        at += qsizetype(std::min(*from, m_files.size()));
        while (at != m_files.end() && before(*at)) ++at;
        *from = size_t(at - m_files.begin());
    } else {
        at = std::partition_point(m_files.begin(), m_files.end(), before);
    }
    if (at == m_files.end() || at->file != file) return found;
    found.m_marks = this;
    found.m_begin = at->begin;
    found.m_end = at->end;
    return found;
}

std::optional<IdeaSeenRecord> OpenSeenMarks::File::find(const Anchor& anchor,
                                                        std::string& scratch) const
{
    if (!m_marks || m_begin == m_end) return std::nullopt;
    // The key as the store writes it: the heading, U+001F, the text.
    scratch.clear();
    if (anchor.heading) appendUtf8(scratch, *anchor.heading);
    scratch.push_back('\x1F');
    appendUtf8(scratch, anchor.text);
    const QByteArrayView key(scratch.data(), qsizetype(scratch.size()));
    const auto keyOf = [&](const Mark& mark) {
        return QByteArrayView(m_marks->m_keys.constData() + mark.keyAt, qsizetype(mark.keySize));
    };
    const auto begin = m_marks->m_marks.begin() + qsizetype(m_begin);
    const auto end = m_marks->m_marks.begin() + qsizetype(m_end);
    const auto at = std::partition_point(
        begin, end, [&](const Mark& mark) { return compareBytes(keyOf(mark), key) < 0; });
    if (at == end || compareBytes(keyOf(*at), key) != 0) return std::nullopt;
    // Beyond ASCII the stored key is the one whose text equals the item's, as a reader of
    // the marks as texts finds it: a text that does not survive UTF-8 finds none.
    const bool ascii =
        std::all_of(scratch.begin(), scratch.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii && QString::fromUtf8(keyOf(*at)) != StoredItem::seenKey(anchor)) return std::nullopt;
    IdeaSeenRecord record;
    record.firstSeen = m_marks->m_moments[at->moment];
    record.onFirstRead = at->onFirstRead;
    record.staleSquashed = at->staleSquashed;
    return record;
}

}  // namespace quorlen
