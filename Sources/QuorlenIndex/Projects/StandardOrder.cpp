#include "Projects/StandardOrder.h"

#include <QCollator>
#include <QLocale>

namespace quorlen::StandardOrder {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The run of digits or of other characters starting at `from`.
QStringView run(QStringView text, qsizetype from)
{
    const bool digits = isDigit(text[from]);
    qsizetype end = from + 1;
    while (end < text.size() && isDigit(text[end]) == digits) ++end;
    return text.sliced(from, end - from);
}

int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == u'0') a = a.sliced(1);
    while (b.size() > 1 && b.front() == u'0') b = b.sliced(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

int compareText(QStringView a, QStringView b)
{
    // A collator per thread: QCollator is not safe to share, and making one is costly. The C
    // locale has no collation of its own, so plain case-insensitive order stands in for it.
    thread_local const QLocale locale;
    if (locale.language() == QLocale::C) {
        return a.compare(b, Qt::CaseInsensitive);
    }
    thread_local QCollator collator = [] {
        QCollator made{QLocale()};
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(a, b);
}

}  // namespace

int compare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView x = run(a, i);
        const QStringView y = run(b, j);
        const bool xDigits = isDigit(x.front());
        const bool yDigits = isDigit(y.front());
        const int order = xDigits && yDigits ? compareNumbers(x, y) : compareText(x, y);
        if (order != 0) return order < 0 ? -1 : 1;
        i += x.size();
        j += y.size();
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace quorlen::StandardOrder
