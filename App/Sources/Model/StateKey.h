#pragma once

#include <QString>
#include <QStringView>

namespace quorlen {

// One key under which the panel or one of its tabs remembers something about its views in the
// settings file (not a user's setting: those are the preference keys). Spelled once, in the
// state-key table; what a reset of the panel does with the key follows from its kind.
struct StateKey {
    // Who reads and writes the key.
    enum class Owner { placement, panel, tasks, projects, obsidianHint, clipboard, posts };
    enum class Kind {
        view,      // what the panel remembered about its views: a reset forgets it
        kept,      // kept through a reset (the user's own focus, tasks taken out of posts)
        obsolete,  // an older key that nothing reads: removed when its owner starts
    };

    QStringView name;
    Owner owner;
    Kind kind = Kind::view;

    QString text() const { return name.toString(); }
};

}  // namespace quorlen
