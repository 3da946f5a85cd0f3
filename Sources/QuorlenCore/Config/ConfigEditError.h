#pragma once

#include <QString>

namespace quorlen {

// Why an edit of the settings file was not made. The file is left as it was; `sentence()` is a
// complete plain sentence, shown to the user word for word.
class ConfigEditError {
public:
    enum class Kind {
        nothingToChange,  // the edit would leave the file as it is
        taskChanged,      // the task table named by line and glob is not there any more
        unreadable,       // the key's present value could not be read, so it is not rewritten
    };

    static ConfigEditError nothingToChange()
    {
        return {Kind::nothingToChange, QStringLiteral("Nothing to change.")};
    }
    static ConfigEditError taskChanged()
    {
        return {Kind::taskChanged,
                QStringLiteral("That format has changed in the file. Nothing was changed.")};
    }
    static ConfigEditError unreadable(const QString& key)
    {
        return {Kind::unreadable, QStringLiteral("Couldn't read %1.").arg(key)};
    }

    Kind kind() const { return m_kind; }
    const QString& sentence() const { return m_sentence; }

    bool operator==(const ConfigEditError&) const = default;

private:
    ConfigEditError(Kind kind, QString sentence) : m_kind(kind), m_sentence(std::move(sentence)) {}

    Kind m_kind;
    QString m_sentence;
};

}  // namespace quorlen
