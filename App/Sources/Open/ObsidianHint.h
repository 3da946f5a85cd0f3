#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

namespace quorlen {

class Preferences;

// The one-time offer of the companion Obsidian plugin, shown when a note has to open in
// Obsidian without it. Once the user has answered either way it never comes back. Interface
// thread only.
class ObsidianHint final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)

public:
    // `openPage` opens a web page in the user's browser.
    ObsidianHint(Preferences& prefs, std::function<void(const QUrl&)> openPage,
                 QObject* parent = nullptr);

    bool showing() const { return m_showing; }
    // Shows the hint unless the user has answered it already.
    void offer();
    // Hides it for good; `getting` also opens the plugin's page.
    void dismiss(bool getting);

signals:
    void showingChanged();

private:
    Preferences& m_prefs;
    std::function<void(const QUrl&)> m_openPage;
    bool m_showing = false;
};

}  // namespace quorlen
