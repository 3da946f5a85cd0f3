/*
 * Lets tests choose what a tab replies while recording the calls it gets. The public flags are the
 * replies and may change between calls; the tabs and state keys are fixed at construction.
 */
#pragma once

#include "Panel/PanelTab.h"

#include <QKeyEvent>
#include <QMenu>

namespace quorlen::support {

// A tab that answers as told and counts what reached it.
class FakeTab final : public PanelTab {
public:
    explicit FakeTab(std::vector<PanelState::Tab> drawn, QStringList keys = {})
        : m_drawn(std::move(drawn)), m_keys(std::move(keys))
    {
    }

    std::vector<PanelState::Tab> tabs() const override { return m_drawn; }
    // The comma counts the call first and then gives the reply, so a call answered with false is
    // counted too. undo, copy and enterList work alike.
    bool cancel() override { return ++cancels, closes; }
    bool undo() override { return ++undos, undoes; }
    bool copy() override { return ++copies, copiesTile; }
    bool listKey(const QKeyEvent& event) override
    {
        // Noted before the reply, so keys the tab declines are in the list as well, in the order
        // they came.
        pressed << event.key();
        return takesKeys;
    }
    bool enterList() override { return ++entered, entersList; }
    void addMenuItems(QMenu& menu) override { menu.addAction(QStringLiteral("Fake item")); }
    QStringList stateKeys() const override { return m_keys; }
    void reset() override { ++resets; }
    void leave() override { ++leaves; }
    void addStatus(QJsonObject& status) const override
    {
        status.insert(QStringLiteral("fake"), QStringLiteral("shown"));
    }

    bool closes = true;
    bool undoes = true;
    bool copiesTile = true;
    bool takesKeys = true;
    bool entersList = true;
    int cancels = 0;
    int undos = 0;
    int copies = 0;
    int entered = 0;
    int resets = 0;
    int leaves = 0;
    QList<int> pressed;

private:
    std::vector<PanelState::Tab> m_drawn;
    QStringList m_keys;
};

}  // namespace quorlen::support
