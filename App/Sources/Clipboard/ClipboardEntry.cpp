/*
 * Builds history entries from copied text or media and answers what they copy as, whether they
 * still wait for choices and whether they are held. The text factory runs the analysis and the
 * parsers once and stores their findings; result, answering and held then read those fields
 * together with the choices made since. The media factory goes through the text one, so both kinds
 * get their id, date and project in the same way.
 */
#include "Clipboard/ClipboardEntry.h"

#include "Clipboard/CopyMarker.h"
#include "Clipboard/LinkCleaner.h"

#include <algorithm>
#include <iterator>

namespace quorlen {

ClipboardEntry::Inputs ClipboardEntry::Inputs::forMedia()
{
    return {false, false, true, UnindentMode::common, LinkCleaner::defaults()};
}

ClipboardEntry ClipboardEntry::make(QStringView text, QStringView plain, bool rich, QDateTime date,
                                    std::optional<RootPath> project, const Inputs& inputs)
{
    ClipboardEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = std::move(date);
    entry.project = std::move(project);
    // The marker line is taken off both forms: text feeds the analysis, while the parsers below
    // read the plain original.
    entry.text = CopyMarker::removingFilingLine(text);
    entry.original = CopyMarker::removingFilingLine(plain);
    entry.isRich = rich;
    entry.analysis =
        ClipAnalysis::of(entry.text, inputs.rich, inputs.links, inputs.unindentByDefault,
                         inputs.unindentMode, inputs.linkParameters);
    entry.agents = AgentMap::parse(entry.original);
    if (!entry.agents) entry.triage = TriageList::parse(entry.original);
    // Suggested transforms are switched on only for ordinary text; an agent map or triage list
    // starts with none, so its text is not reshaped by default.
    const bool plainCopy = !entry.agents && !entry.triage;
    if (plainCopy) entry.on = entry.analysis.suggested;
    entry.unindent = entry.analysis.unindent;
    if (plainCopy) entry.questions = QuestionList::parse(entry.original);
    // Unmarked questions are kept too, but only a marked list makes the entry wait for answers or
    // start as unopened.
    entry.qa = entry.questions && entry.questions->isMarked();
    entry.unopened = entry.qa || entry.triage.has_value();
    if (entry.questions) entry.answers = entry.questions->defaults();
    return entry;
}

ClipboardEntry ClipboardEntry::make(ClipMedia media, QString key, QDateTime date,
                                    std::optional<RootPath> project)
{
    ClipboardEntry entry =
        make(QString(), QString(), false, std::move(date), std::move(project), Inputs::forMedia());
    // Set after the text factory has run, so the key is never parsed as copied text.
    entry.original = std::move(key);
    entry.media = std::move(media);
    return entry;
}

QString ClipboardEntry::result(MarkdownStyle style, const ClipTransformSet& hiding,
                               const QStringList& linkParameters) const
{
    ClipTransformSet transforms;
    // set_difference needs both sets sorted the same way. With Markdown on but hidden, it drops
    // out here, so a rich copy without Plain falls back to its original below.
    std::ranges::set_difference(on, hiding, std::inserter(transforms, transforms.end()));
    const bool formatted =
        transforms.contains(ClipTransform::markdown) || transforms.contains(ClipTransform::plain);
    const QString& source = isRich && !formatted ? original : text;
    return ClipTransforms::apply(transforms, source, style, unindent, linkParameters);
}

// With three triage items and decisions for 0 and 2, index 1 is missing and the entry still waits.
// For marked questions, an empty answer counts as none.
bool ClipboardEntry::answering() const
{
    if (triage) {
        for (qsizetype index = 0; index < static_cast<qsizetype>(triage->items.size()); ++index)
            if (!decided.contains(index)) return true;
        return false;
    }
    if (qa && questions) {
        for (qsizetype index = 0; index < static_cast<qsizetype>(questions->questions.size());
             ++index) {
            const auto answer = answers.find(index);
            if (answer == answers.end() || answer->second.isEmpty()) return true;
        }
    }
    return false;
}

// Media is judged before questions, and media that was too large to keep does not hold an entry.
bool ClipboardEntry::held() const
{
    if (!project) return false;
    if (media) return !std::holds_alternative<ClipTooLarge>(*media);
    return qa && questions.has_value();
}

}  // namespace quorlen
