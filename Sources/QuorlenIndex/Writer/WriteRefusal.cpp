/*
 * Builds the refusals that need more than a file, and renders any refusal as one line. The
 * factories fill the struct by position in the order kind, file, candidates, message, root, files,
 * so reordering its fields would move payloads into the wrong place.
 */
#include "WriteRefusal.h"

#include <algorithm>

namespace quorlen {

WriteRefusal WriteRefusal::ambiguous(RootPath file, std::vector<Candidate> candidates)
{
    WriteRefusal refusal = withFile(Kind::ambiguous, std::move(file));
    refusal.candidates = std::move(candidates);
    return refusal;
}

WriteRefusal WriteRefusal::notApplicable(RootPath file, QString sentence)
{
    WriteRefusal refusal = withFile(Kind::notApplicable, std::move(file));
    refusal.message = std::move(sentence);
    return refusal;
}

WriteRefusal WriteRefusal::rootUnavailable(QString root)
{
    WriteRefusal refusal{Kind::rootUnavailable, {}, {}, {}, std::move(root), {}};
    return refusal;
}

WriteRefusal WriteRefusal::interrupted(std::vector<RootPath> files)
{
    // Equality compares the lists element by element, so sorting makes refusals over the same
    // files equal whatever order they were found in.
    std::sort(files.begin(), files.end());
    return WriteRefusal{Kind::interrupted, {}, {}, {}, {}, std::move(files)};
}

WriteRefusal WriteRefusal::readOnly(QString sentence)
{
    return WriteRefusal{Kind::readOnly, {}, {}, std::move(sentence), {}, {}};
}

WriteRefusal WriteRefusal::failed(QString message, std::optional<RootPath> file)
{
    return WriteRefusal{Kind::failed, std::move(file), {}, std::move(message), {}, {}};
}

QString WriteRefusal::description() const
{
    // Indexed by the value of `kind`, so the names must keep the order of the enum, and a new kind
    // needs its name at the same position.
    static const char* const names[] = {
        "missing",         "ambiguous",   "notApplicable",      "evicted",
        "unreadable",      "exists",      "changedDuringWrite", "changedSince",
        "rootUnavailable", "interrupted", "readOnly",           "failed",
        "nothingToUndo",   "halfWritten", "changedSinceRead",
    };
    QString text = QString::fromLatin1(names[static_cast<int>(kind)]);
    // Gives, for example, "missing notes:a/b.md"; empty payloads leave no trace, and candidates
    // are not printed.
    if (file) text += QStringLiteral(" ") + file->root + QStringLiteral(":") + file->path;
    if (!root.isEmpty()) text += QStringLiteral(" ") + root;
    for (const RootPath& each : files)
        text += QStringLiteral(" ") + each.root + QStringLiteral(":") + each.path;
    if (!message.isEmpty()) text += QStringLiteral(": ") + message;
    return text;
}

}  // namespace quorlen
