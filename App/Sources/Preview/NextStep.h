#pragma once

#include "Sites/HugoServerFailure.h"

#include <QString>
#include <QUrl>

#include <optional>

namespace quorlen {

// The way on that a failure report offers, by what the failure lies with: a tool that was not
// found points to the install help, a command that did not run to the site's preview settings,
// a site that did not build to the help's preview section.
struct NextStep {
    enum class Action { installHelp, settings, postsHelp };

    QString title;
    QString help;
    Action action = Action::installHelp;

    static NextStep of(const std::optional<HugoServer::Failure>& failure);

    // The help pages the links open.
    static QUrl installHelp();
    static QUrl postsHelp();

    bool operator==(const NextStep&) const = default;
};

}  // namespace quorlen
