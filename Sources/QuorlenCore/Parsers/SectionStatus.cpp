/*
 * Judges a heading by searching its lower-cased text for status words. classify stops at the first
 * word found, while sectionStatus goes on to remove all status words and rejects the heading if
 * more than decoration is left. Both take their answer from classifyLowered, so they agree
 * whenever sectionStatus gives one.
 */
#include "Parsers/SectionStatus.h"

#include "Text/Unicode.h"

#include <QString>

#include <array>

namespace quorlen::SectionStatus {

namespace {

// Done words first: the order decides both which meaning wins and the order of removal.
constexpr std::array<QStringView, 5> kDoneWords = {u"fixed", u"resolved", u"completed", u"done",
                                                   u"closed"};
// Words in both lists must be lower case, since the search in the lowered heading is
// case-sensitive.
constexpr std::array<QStringView, 5> kOpenWords = {u"open", u"todo", u"active", u"future",
                                                   u"enhancement"};

bool isDecoration(QChar c)
{
    switch (c.unicode()) {
        case 0x2713:  // ✓
        case 0x2705:  // ✅
        case u'*':
        case u':':
        case u'.':
        case u'_':
        case u'-':
        case u' ':
        case u'\t':
            return true;
        default:
            return false;
    }
}

std::optional<bool> classifyLowered(const QString& lowered)
{
    for (const QStringView word : kDoneWords) {
        if (lowered.contains(word)) return true;
    }
    for (const QStringView word : kOpenWords) {
        if (lowered.contains(word)) return false;
    }
    return std::nullopt;
}

}  // namespace

std::optional<bool> classify(QStringView heading)
{
    return classifyLowered(Unicode::lowercased(heading));
}

std::optional<bool> sectionStatus(QStringView heading)
{
    QString rest = Unicode::lowercased(heading);
    const std::optional<bool> status = classifyLowered(rest);
    if (!status) return std::nullopt;
    // Words of both lists go, whatever the status. "Done - Open" is done by the first list, leaves
    // " - ", and so counts as a done heading.
    for (const QStringView word : kDoneWords) rest.remove(word.toString());
    for (const QStringView word : kOpenWords) rest.remove(word.toString());
    for (const QChar c : rest) {
        if (!isDecoration(c)) return std::nullopt;
    }
    return status;
}

}  // namespace quorlen::SectionStatus
