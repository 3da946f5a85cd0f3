/*
 * Turns a server state into a look, and a look into the label, symbol, size, colour, fade period
 * and dot that the button shows. Both steps are pure functions of their arguments, so a face can
 * be worked out anew at each paint.
 */
#include "Preview/PlayFace.h"

using namespace Qt::StringLiterals;

namespace quorlen {

PlayFace::Look PlayFace::look(const std::optional<PreviewServer::State>& state)
{
    if (!state) return Look::stopped;
    switch (*state) {
        case PreviewServer::State::starting:
            return Look::starting;
        case PreviewServer::State::running:
            return Look::running;
        // A missing tool and a failed run share one look, which offers another try.
        case PreviewServer::State::missing:
        case PreviewServer::State::failed:
            return Look::failed;
    }
    return Look::stopped;
}

// Hovering matters only when stopped, turning dim to sage, and `broken` only when running, where
// it changes the label and sets the dot. Looks without a period don't fade.
PlayFace PlayFace::of(Look look, bool broken, bool hovering)
{
    switch (look) {
        case Look::stopped:
            return {u"Start Preview"_s,
                    u"play.fill"_s,
                    12,
                    hovering ? Palette::Name::sage : Palette::Name::dim,
                    std::nullopt,
                    false};
        case Look::starting:
            return {u"Cancel Preview"_s, u"stop.fill"_s, 10, Palette::Name::sage, 1.0, false};
        case Look::running:
            return {broken ? u"Stop Preview. The last change didn't build"_s : u"Stop Preview"_s,
                    u"stop.fill"_s,
                    10,
                    Palette::Name::sage,
                    3.0,
                    broken};
        case Look::failed:
            return {u"Preview couldn't start. Try again"_s,
                    u"play.fill"_s,
                    12,
                    Palette::Name::terracotta,
                    std::nullopt,
                    false};
    }
    return {};
}

}  // namespace quorlen
