#pragma once

#include "Panel/Palette.h"
#include "Posts/PreviewServer.h"

#include <QString>

#include <optional>

namespace quorlen {

// What the play button of a site's preview shows: its label (the tooltip and the spoken name),
// its symbol with size and colour, and how fast the symbol breathes. Stopped and failed faces are
// steady; a starting one fades once a second, a running one once every three.
struct PlayFace {
    enum class Look { stopped, starting, running, failed };

    QString label;
    QString symbol;
    int size = 12;  // points
    Palette::Name colour = Palette::Name::dim;
    std::optional<double> period;  // seconds per fade down and back; none when steady
    bool dot = false;              // the amber mark of a running site whose last change broke

    static Look look(const std::optional<PreviewServer::State>& state);
    static PlayFace of(Look look, bool broken, bool hovering);

    bool operator==(const PlayFace&) const = default;
};

}  // namespace quorlen
