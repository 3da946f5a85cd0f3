#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The text rules of a project's reference file: a Markdown file of saved copies, each a "## "
// section. Every operation is a pure function from text to text.
//
// A body that could read as a heading or as a fence of its own is wrapped in a fence longer
// than any run of backticks in it, and a fence is closed only by the same character at least as
// long, so a saved copy never swallows or splits the sections after it.
namespace ReferenceFile {

struct Item {
    QString title;
    QString text;
    qsizetype line = 0;  // the heading line's position among the file's lines, from 0
    bool operator==(const Item&) const = default;
};

QString section(QStringView title, QStringView text);
QString newFile(QStringView title, QStringView text);
QString appending(QStringView title, QStringView text, QStringView to);
std::optional<QString> replacing(QStringView title, QStringView text, QStringView in,
                                 const std::function<bool(const Item&)>& where);
std::vector<Item> items(QStringView in);
QString defaultTitle(QStringView text);

}  // namespace ReferenceFile
}  // namespace quorlen
