#pragma once

#include "Parsers/SectionFocusHeading.h"
#include "Paths/RootPath.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlen {

// What a synthetic focus item of the task lists stands for: a focused file, heading or
// project, a block of failed tests or the block of #p0 tasks.
struct FileFocusFacts {
    QString title;
    QString place;
    qint64 open = 0;
    std::optional<QString> next;
    std::optional<qint64> nextLine;  // counted from 1
    std::optional<QString> source;
    std::optional<SectionFocus::Heading> heading;
    std::optional<qint64> files;
    std::optional<RootPath> nextFile;
    std::optional<QStringList> tests;
    bool p0s = false;

    FileFocusFacts() = default;
    FileFocusFacts(QString title, QString place, qint64 open, std::optional<QString> next,
                   std::optional<qint64> nextLine)
        : title(std::move(title)),
          place(std::move(place)),
          open(open),
          next(std::move(next)),
          nextLine(nextLine)
    {
    }

    bool isProject() const { return files.has_value(); }

    bool operator==(const FileFocusFacts&) const = default;
};

}  // namespace quorlen
