#pragma once

#include "Open/Editor.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace quorlen {

// The code-editor choice: one editor, or whatever the system opens the file with.
class EditorSetting {
public:
    static EditorSetting system() { return EditorSetting(std::nullopt); }
    static EditorSetting editor(Editor editor) { return EditorSetting(editor); }
    // "system", or an editor's raw value; none for anything else.
    static std::optional<EditorSetting> fromRaw(QStringView raw);

    bool isSystem() const { return !m_editor.has_value(); }
    std::optional<Editor> editor() const { return m_editor; }
    QString toRaw() const;

    bool operator==(const EditorSetting&) const = default;

private:
    explicit EditorSetting(std::optional<Editor> editor) : m_editor(editor) {}
    std::optional<Editor> m_editor;
};

inline size_t qHash(const EditorSetting& setting, size_t seed = 0) noexcept
{
    return ::qHash(setting.editor() ? static_cast<int>(*setting.editor()) : -1, seed);
}

}  // namespace quorlen
