#pragma once

#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Panel/StatusItemText.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorlen {

class IndexSnapshot;

// What the shell takes from each new snapshot: the folders of the sites that may keep their
// preview servers, and what the tray tells of the open #p0 tasks. Pure, so it is measured apart
// from the app.
struct ShellRefresh {
    QSet<QString> previewFolders;
    StatusItemText::P0s p0;

    // `url` answers a watched folder's location by its id.
    static ShellRefresh of(const IndexSnapshot& snapshot,
                           const std::function<std::optional<QUrl>(const QString&)>& url,
                           const Clock& clock, const Calendar& calendar);
};

}  // namespace quorlen
