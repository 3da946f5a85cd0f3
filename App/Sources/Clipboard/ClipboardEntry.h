#pragma once

#include "Clipboard/AgentMap.h"
#include "Clipboard/ClipAnalysis.h"
#include "Clipboard/ClipMedia.h"
#include "Clipboard/QuestionList.h"
#include "Clipboard/TriageList.h"
#include "Paths/RootPath.h"

#include <QDateTime>
#include <QSet>
#include <QUuid>

#include <map>
#include <optional>

namespace quorlen {

// One copy of the clipboard history, with what its text was read as.
struct ClipboardEntry {
    // The settings and rich-text facts the analysis of a copy is made from.
    struct Inputs {
        bool rich = false;
        bool links = false;
        bool unindentByDefault = true;
        UnindentMode unindentMode = UnindentMode::common;
        QStringList linkParameters;
        // The inputs of a media copy: the settings' defaults.
        static Inputs forMedia();
    };

    QUuid id;
    QDateTime date;
    QString text;      // without a leading "Copy" marker line; Markdown for rich copies
    QString original;  // the plain text as copied; for media, the media's key
    bool isRich = false;
    ClipAnalysis analysis;
    ClipTransformSet on;
    UnindentMode unindent = UnindentMode::common;
    std::optional<RootPath> project;
    std::optional<QString> unfiled;
    std::optional<QuestionList> questions;
    bool qa = false;
    QuestionList::Answers answers;
    bool unopened = false;
    std::optional<AgentMap> agents;
    std::optional<TriageList> triage;
    TriageList::Decisions decided;
    std::optional<QString> phase;
    QSet<int> unfolded;
    std::map<qsizetype, QString> notes;
    bool filedByHand = false;
    std::optional<ClipMedia> media;
    std::optional<QString> madeBy;
    std::optional<QString> savedTo;

    // A copy of text: an agent map wins over a triage list, and either over questions.
    static ClipboardEntry make(QStringView text, QStringView plain, bool rich, QDateTime date,
                               std::optional<RootPath> project, const Inputs& inputs);
    static ClipboardEntry make(ClipMedia media, QString key, QDateTime date,
                               std::optional<RootPath> project);

    // The text with its transforms, less the hidden ones, applied: a rich copy works on its
    // plain form unless Markdown or Plain is among them.
    QString result(MarkdownStyle style, const ClipTransformSet& hiding,
                   const QStringList& linkParameters) const;
    // Still waiting for the user's choices: an undecided triage item, or an unanswered marked
    // question.
    bool answering() const;
    // Filed under a project with an image, files, or a marked question list: never counted,
    // trimmed or squashed on time.
    bool held() const;
};

}  // namespace quorlen
