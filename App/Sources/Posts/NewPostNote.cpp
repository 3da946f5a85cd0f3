/*
 * Fills the label in one of two text formats: plain when there is no path to mark, rich when there
 * is one.
 */
#include "Posts/NewPostNote.h"

#include <QFontDatabase>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace quorlen {

void NewPostNote::set(QLabel& label, const QString& note, const QString& path)
{
    // Searching for an empty string would find it at 0, so an empty path is turned away first.
    const qsizetype at = path.isEmpty() ? -1 : note.indexOf(path);
    label.setAccessibleName(note);
    if (at < 0) {
        label.setTextFormat(Qt::PlainText);
        label.setText(note);
        return;
    }
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    label.setTextFormat(Qt::RichText);
    // The pieces are escaped one by one, or a "&" or "<" in a path would be read as markup.
    label.setText(note.left(at).toHtmlEscaped() + u"<span style=\"font-family:'"_s +
                  family.toHtmlEscaped() + u"'\">"_s + path.toHtmlEscaped() + u"</span>"_s +
                  note.mid(at + path.size()).toHtmlEscaped());
}

}  // namespace quorlen
