#pragma once

#include "Panel/Clickable.h"
#include "Preview/FadeView.h"
#include "Preview/PlayFace.h"

namespace quorlen {

// The face of a site's preview: a 24-point square whose symbol says, by shape, colour and
// breathing, whether the preview is stopped, starting, running or failed, with an amber dot
// when the last change to a running site did not build. The label is the tooltip and the
// spoken name; one click acts.
class PlayButton final : public Clickable {
    Q_OBJECT

public:
    explicit PlayButton(QWidget* parent = nullptr);

    void setLook(PlayFace::Look look, bool broken);
    PlayFace::Look look() const { return m_look; }
    bool broken() const { return m_broken; }
    PlayFace face() const { return PlayFace::of(m_look, m_broken, hovering()); }
    const FadeView& fade() const { return m_fade; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hoverChanged() override { update(); }

private:
    void follow();

    PlayFace::Look m_look = PlayFace::Look::stopped;
    bool m_broken = false;
    FadeView m_fade;
};

}  // namespace quorlen
