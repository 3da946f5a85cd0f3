#pragma once

#include "Tags/Tag.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quorlen {

// @-handles that name people or groups in a line. E-mail addresses, code, links, wiki links and
// the relative day words (@today, @tomorrow, @yesterday) are left alone.
namespace MentionExtractor {

struct Match {
    QString handle;    // the name after "@", as written
    Tag::Range range;  // UTF-16 units from the "@" to the end of the handle
    bool operator==(const Match&) const = default;
};

// Every mention in text order.
std::vector<Match> matches(QStringView text);
// The handles of `matches`, repeats and order kept.
QStringList mentions(QStringView text);

}  // namespace MentionExtractor
}  // namespace quorlen
