#pragma once

#include "Mutations/Candidate.h"

#include <QString>

#include <vector>

namespace quorlen {

// Why an edit was not made. An edit that refuses changes nothing.
class Refusal {
public:
    enum class Kind {
        missing,        // no item of the file at `path()` matches the request
        ambiguous,      // several lines match equally well: `candidates()`
        notApplicable,  // the item was found but the edit makes no sense for it: `sentence()`
    };

    static Refusal missing(QString path) { return Refusal(Kind::missing, std::move(path), {}, {}); }
    static Refusal ambiguous(std::vector<Candidate> candidates)
    {
        return Refusal(Kind::ambiguous, {}, std::move(candidates), {});
    }
    // `sentence` is a complete plain sentence, shown to the user word for word.
    static Refusal notApplicable(QString sentence)
    {
        return Refusal(Kind::notApplicable, {}, {}, std::move(sentence));
    }

    Kind kind() const { return m_kind; }
    bool isMissing() const { return m_kind == Kind::missing; }
    bool isAmbiguous() const { return m_kind == Kind::ambiguous; }
    bool isNotApplicable() const { return m_kind == Kind::notApplicable; }

    // Set for `missing` only; empty otherwise.
    const QString& path() const { return m_path; }
    // Set for `ambiguous` only, in the order of the file; empty otherwise.
    const std::vector<Candidate>& candidates() const { return m_candidates; }
    // Set for `notApplicable` only; empty otherwise.
    const QString& sentence() const { return m_sentence; }

    bool operator==(const Refusal&) const = default;

private:
    Refusal(Kind kind, QString path, std::vector<Candidate> candidates, QString sentence)
        : m_kind(kind),
          m_path(std::move(path)),
          m_candidates(std::move(candidates)),
          m_sentence(std::move(sentence))
    {
    }

    Kind m_kind;
    QString m_path;
    std::vector<Candidate> m_candidates;
    QString m_sentence;
};

}  // namespace quorlen
