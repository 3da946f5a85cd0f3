#include "Clipboard/TriageList.h"

#include "Clipboard/AgentText.h"
#include "Clipboard/QuestionList.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// An item being read: its number and its written form so far. Continuation lines are added to
// the written form, which is read again only when the joined text could hold a new tail (it
// ends with ")") or a leading bold pair, so a long item grows in place.
struct Pending {
    qint64 number = 0;
    TriageListItem item;
    QString written;
    bool continued = false;

    void add(QStringView line)
    {
        written.append(u' ');
        written.append(line);
        continued = true;
        if (written.endsWith(u')') || written.startsWith(u"**")) {
            item = TriageListItem::make(number, written);
            written = item.written();
            continued = false;
        }
    }
    TriageListItem finished() const
    {
        return continued ? TriageListItem::make(number, written) : item;
    }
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
                TriageListItem item = TriageListItem::make(number->number, number->text);
                QString written = item.written();
                pending = Pending{number->number, std::move(item), std::move(written), false};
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
