#pragma once

#include "Clipboard/AgentMap.h"
#include "Panel/Palette.h"

#include <QWidget>

#include <vector>

namespace quorlen {

// An agent map on an open copy tile: a block per place, headed by its name and path, with its
// sessions under it, each with a dot in the place's colour, its role, lane and hand-offs.
class AgentMapList final : public QWidget {
    Q_OBJECT

public:
    explicit AgentMapList(AgentMap map, QWidget* parent = nullptr);

    // The six colours places with a path take in turn by their position in the map.
    static const std::vector<Palette::Name>& colours();
    // The dots' colour of the place at a position: faint for a place without a path.
    static Palette::Name colour(const AgentMap& map, std::size_t place);
    // A session's first line: its short name in its place, " · " and its role.
    static QString sessionLine(const AgentMap::Place& place, const AgentMap::Session& session);
    // "→ <short name>: <what>".
    static QString handoffLine(const AgentMap::Place& place, const AgentMap::Handoff& handoff);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();

    AgentMap m_map;
};

}  // namespace quorlen
