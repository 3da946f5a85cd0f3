#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <vector>

namespace quorlen {

// The one-sentence texts of cards. Only strong emphasis (text between double asterisks) is
// read; everything else, link syntax included, is shown as written, so a folder or tag name
// put into a sentence can never become a link.
namespace SuggestionText {

struct Run {
    QString text;
    bool bold = false;

    bool operator==(const Run&) const = default;
};

// The runs of the text: an unmatched "**" is shown as written, "\*" is a plain asterisk.
std::vector<Run> runs(const QString& markdown);
// A name from the user's folders, escaped so it reads as written inside a sentence.
QString name(const QString& plain);
// Rich text for a label: bold runs in `boldColor` and `bold`'s weight, everything escaped.
QString html(const QString& markdown, const QColor& boldColor, const QFont& bold);

}  // namespace SuggestionText

}  // namespace quorlen
