#pragma once

#include "Paths/RootPath.h"
#include "Writer/FileChange.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// The rules of taking a copy into the user's files: which reference file a place saves to, the
// change that saves a section or adds an item, and the files Add as Item offers. Plain
// functions of their inputs; the controller reads the disk and the library for them.
namespace CopySaving {

inline constexpr int recentFiles = 8;

// The place's reference file: the name alone at a folder's top, else below the place's path.
RootPath referenceFile(const RootPath& place, const QString& name);

// Saving a copy's text as a section: an edit of an existing file (an agent map replaces the
// file's earlier agent map section), else a new file under the references heading.
FileChange saveChange(const RootPath& file, bool exists, const QString& title, const QString& text,
                      bool isMap);

// A new task or idea line for the target file, placed at the top; a file that writes tasks as
// checkboxes gets "- [ ] ", another a plain "- " bullet. None for a text left empty once its
// whitespace is collapsed.
std::optional<FileChange> addChange(const QString& text, bool idea, const RootPath& file);

// The file's text with the line first in it: after its front matter and a level-1 title that
// stands first, as the first item of a list standing there, else on its own set apart by
// blank lines from the text around it.
QString atTop(const QString& line, QStringView text);

// A file some open task lives in, with when the file last changed.
struct TaskFile {
    RootPath file;
    std::optional<QDateTime> changed;
};

// The files Add as Item offers, each once, the first occurrence winning: the last file added
// to, the project's own task files that exist, then the most recently changed task files.
std::vector<RootPath> targetFiles(const std::optional<RootPath>& last,
                                  const std::vector<RootPath>& projectFiles,
                                  const std::vector<TaskFile>& taskFiles);

// The project's plan file; none for a copy filed under no project.
std::optional<RootPath> planFile(const std::optional<RootPath>& project);

}  // namespace CopySaving
}  // namespace quorlen
