/*
 * Maps the editor choice to its stored string and back; "system" is matched first, so no editor
 * can claim that word.
 */
#include "Model/EditorSetting.h"

using namespace Qt::StringLiterals;

namespace quorlen {

std::optional<EditorSetting> EditorSetting::fromRaw(QStringView raw)
{
    if (raw == u"system"_s) return system();
    if (const auto found = quorlen::fromRaw<Editor>(raw)) return editor(*found);
    return std::nullopt;
}

QString EditorSetting::toRaw() const
{
    return m_editor ? quorlen::toRaw(*m_editor) : u"system"_s;
}

}  // namespace quorlen
