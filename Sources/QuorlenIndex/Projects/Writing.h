#pragma once

#include "Model/Project.h"

#include <QStringView>

namespace quorlen {

// Whether a project's Markdown files are notes, documentation or neither, and which files are
// never written documents.
namespace Writing {

enum class Style { notes, docs, none };

// Sites have posts, not writing; vaults and plain folders have notes; repositories have docs.
Style style(const Project& project);
// Changelogs and every well-known task file (also kinds switched off), letter case ignored.
bool isLeftOut(QStringView path);

}  // namespace Writing
}  // namespace quorlen
