#pragma once

#include "Model/Calendar.h"
#include "Model/FriendlyDate.h"
#include "Posts/PostsController.h"
#include "Sites/HugoContent.h"
#include "Sites/Post.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// What the card at the head of a post's page says, worked out without a widget: the one-line
// summary under the title, the fill of its task bar, and the rows of the details grid.
struct PostSummary {
    using Counts = PostsController::Counts;

    // One front-matter field of the post, as a row of the details grid shows it.
    struct Field {
        QString label;
        QString value;
        bool operator==(const Field&) const = default;
    };

    // One labelled row of the details grid. The value's look depends on its kind: the working
    // note is italic and dim, a field's value is selectable, the site and file rows are links.
    struct Row {
        enum class Kind { text, note, counts, field, site, file };
        QString label;
        QString value;
        Kind kind = Kind::text;
        // The link's help text (site and file rows).
        QString help;
        bool operator==(const Row&) const = default;
    };

    // What the summary and the rows read.
    struct Given {
        Post post;
        bool liveDraft = false;
        Counts counts;
        std::optional<HugoContent::Outline> outline;
        std::optional<QUrl> live;
        std::vector<Field> fields;
    };

    // "Live draft", "Draft" or "Published".
    static QString stateWord(const Post& post, bool liveDraft);
    // Whether a date is written with its year in the summary: only in another year than now's.
    static bool withYear(const QDateTime& date, const QDateTime& now, const Calendar& calendar);
    // The state word, the date and the done tasks, the absent ones left out, joined by " · ".
    static QString summary(const Given& given, const FriendlyDate& dates, const QDateTime& now,
                           const Calendar& calendar);
    // How full the task bar is; none when there are no tasks (and no bar).
    static std::optional<double> fraction(const Counts& counts);
    // "<done> of <total> done".
    static QString done(const Counts& counts);
    // " section" for exactly one, " sections" otherwise, after the number.
    static QString sections(qsizetype count);
    // The words with the locale's digit grouping, " · " and the sections.
    static QString words(const HugoContent::Outline& outline, const QLocale& locale);
    // A front-matter key as a label: each "_" a space, the first letter upper-cased.
    static QString label(const QString& key);
    // A field of the front matter as a row: its list items joined by ", "; none when the value
    // is empty or "[]".
    static std::optional<Field> field(const QString& key, const QStringList& values);
    // The details grid's rows, in order.
    static std::vector<Row> rows(const Given& given, const FriendlyDate& dates,
                                 const QLocale& locale);
};

}  // namespace quorlen
