#include "Clipboard/TriageList.h"

#include "Clipboard/AgentText.h"
#include "Clipboard/QuestionList.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// An item being read, kept as its written form. A continuation line is added to that form, and
// the item is read again as `TriageListItem::make` would read the joined text; but only its
// final bracketed group is looked at, found through a stack of the brackets still open, so an
// item of many lines that each end in a bracket is read in time linear in its length.
class Pending {
public:
    Pending(qint64 number, QStringView text)
        : m_number(number), m_item(TriageListItem::make(number, text))
    {
        rebuilt();
    }

    void add(QStringView line)
    {
        const qsizetype from = m_written.size();
        m_written.append(u' ');
        m_written.append(line);
        scan(from);
        m_state = State::whole;
        // A leading bold pair is removed once its closing "**" arrives.
        if (m_written.startsWith(u"**") &&
            (!m_boldOpen || m_written.indexOf(u"**", std::max<qsizetype>(2, from)) >= 0)) {
            rebuild();
            return;
        }
        if (m_written.endsWith(u')') && m_finalMatch >= 0) read(m_finalMatch);
    }

    TriageListItem finished() const
    {
        switch (m_state) {
            case State::original:
                return m_item;
            case State::whole:
                return TriageListItem{m_number, m_written, std::nullopt, std::nullopt};
            case State::read:
                return TriageListItem{m_number, m_written.left(m_textEnd), m_item.reason,
                                      m_item.recommended};
        }
        return m_item;
    }

private:
    enum class State {
        original,  // `m_item` is the item
        whole,     // the written form is the item's whole text, without a tail
        read,      // the text is the written form's first `m_textEnd` units; the tail in `m_item`
    };

    // The brackets of the written form from `from` on: "(" opens, ")" closes the last open one.
    void scan(qsizetype from)
    {
        for (qsizetype i = from; i < m_written.size(); ++i) {
            const QChar c = m_written[i];
            m_finalMatch = -1;
            if (c == u'(') {
                m_opens.push_back(i);
            } else if (c == u')' && !m_opens.empty()) {
                m_finalMatch = m_opens.back();
                m_opens.pop_back();
            }
        }
    }

    void rebuild()
    {
        m_item = TriageListItem::make(m_number, m_written);
        rebuilt();
    }

    void rebuilt()
    {
        m_state = State::original;
        m_written = m_item.written();
        m_opens.clear();
        m_finalMatch = -1;
        scan(0);
        m_boldOpen = m_written.startsWith(u"**") && m_written.indexOf(u"**", 2) < 0;
    }

    // The written form read with its final group opening at `open` as the tail.
    void read(qsizetype open)
    {
        const QStringView before = AgentText::trimmedView(QStringView(m_written).left(open));
        const qsizetype start = before.data() - m_written.constData();
        if (!before.isEmpty() && start > 0) {
            // Blanks at the front go with the first tail read; once only.
            rebuild();
            return;
        }
        const TriageListItem::Tail tail = TriageListItem::readTail(
            QStringView(m_written).mid(open + 1, m_written.size() - open - 2));
        if (before.isEmpty()) {
            m_textEnd = m_written.size();
        } else {
            m_textEnd = before.size();
            m_written.truncate(m_textEnd);
        }
        m_item.reason = tail.reason;
        m_item.recommended = tail.recommended;
        m_state = State::read;
        m_finalMatch = -1;
        QStringList pieces;
        if (tail.reason) pieces.append(*tail.reason);
        if (tail.recommended) pieces.append(u"recommended: "_s + toRaw(*tail.recommended));
        if (pieces.isEmpty()) return;
        const qsizetype from = m_written.size();
        m_written += u" ("_s + pieces.join(u"; "_s) + u')';
        scan(from);
    }

    qint64 m_number = 0;
    TriageListItem m_item;
    QString m_written;
    std::vector<qsizetype> m_opens;
    qsizetype m_finalMatch = -1;  // the "(" that the written form's last ")" closes
    qsizetype m_textEnd = 0;
    bool m_boldOpen = false;  // a leading "**" still waits for its closing pair
    State m_state = State::original;
};

}  // namespace

std::optional<TriageList> TriageList::parse(QStringView text)
{
    const auto marker = CopyMarker::parse(text);
    if (!marker || marker->kind != kind) return std::nullopt;

    const QStringList lines = QuestionList::dedented(AgentText::lines(text));
    qsizetype first = 0;
    while (first < lines.size() && AgentText::isBlank(lines[first])) ++first;
    if (first == lines.size()) return std::nullopt;

    TriageList list;
    list.marker = *marker;
    list.caption = AgentText::trimmed(lines[first]);
    std::optional<Pending> pending;
    for (qsizetype i = first + 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (AgentText::isBlank(line)) continue;
        const QString l = AgentText::trimmed(line);
        const bool indented = AgentText::isIndented(line);
        if (!indented) {
            if (auto number = QuestionList::numbered(l)) {
                if (pending) list.items.push_back(pending->finished());
                pending.emplace(number->number, number->text);
                continue;
            }
        }
        if (!pending && !list.title && l.startsWith(u"# ")) {
            const QString rest = AgentText::trimmed(QStringView(l).mid(2));
            if (!rest.isEmpty()) list.title = rest;
            continue;
        }
        if (indented && pending) pending->add(l);
    }
    if (pending) list.items.push_back(pending->finished());
    if (list.items.empty()) return std::nullopt;
    return list;
}

QString TriageList::summary(const Decisions& decisions) const
{
    QStringList out;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto found = decisions.find(static_cast<qsizetype>(i));
        if (found == decisions.end()) continue;
        out.append(QString::number(items[i].number) + u". "_s + quorlen::title(found->second));
    }
    return out.join(u'\n');
}

}  // namespace quorlen
