#pragma once

#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

namespace quorlen {

// The editors a folder's files can be opened in, in their declared order; a folder's settings
// file names one by its raw value (its id).
enum class Editor {
    vscode,     // "vscode"
    cursor,     // "cursor"
    windsurf,   // "windsurf"
    vscodium,   // "vscodium"
    zed,        // "zed"
    bbedit,     // "bbedit"
    nova,       // "nova"
    xcode,      // "xcode"
    obsidian,   // "obsidian"
    iaWriter,   // "ia-writer"
    typora,     // "typora"
    markedit,   // "markedit"
    jetbrains,  // "jetbrains"
};

QString toRaw(Editor editor);
template <>
std::optional<Editor> fromRaw<Editor>(QStringView raw);
template <>
std::span<const Editor> allCases<Editor>();

inline size_t qHash(Editor editor, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(editor), seed);
}

}  // namespace quorlen
