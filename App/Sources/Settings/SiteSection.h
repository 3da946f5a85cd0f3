#pragma once

#include "Sites/HugoSite.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quorlen {

class Library;
class Preferences;
class SiteField;

// One site's page in the Sites pane: where its new posts go, where Save to Post puts its images,
// the front-matter field of a draft's working note, the command that previews it and, for a
// folder the user made a blog, the way back. Each field writes the site's entry in its map of
// the preferences when committed; the page keeps nothing else.
class SiteSection final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // The command a preview of the site runs when none is stored; empty while unknown.
        std::function<QString(const HugoSite&)> defaultCommand = [](const HugoSite&) {
            return QString();
        };
        // The images rule proposed for the site and whether its posts taught it; none while
        // unknown.
        std::function<std::optional<std::pair<QString, bool>>(const HugoSite&)> imagesRule =
            [](const HugoSite&) { return std::optional<std::pair<QString, bool>>(); };
    };

    SiteSection(const HugoSite& site, Preferences& preferences, Library* library, Hooks hooks,
                QWidget* parent = nullptr);
    ~SiteSection() override;

    const HugoSite& site() const { return m_site; }
    SiteField* previewField() const { return m_preview; }
    SiteField* imagesField() const { return m_images; }
    SiteField* noteField() const { return m_note; }
    QPushButton* stopButton() const { return m_stop; }
    QLabel* keptIn() const { return m_keptIn; }
    QLabel* newPosts() const { return m_newPosts; }
    // Commits the field that has the keyboard, as leaving it would.
    void commitFocused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addNewPosts(QVBoxLayout& column);
    void addPreview(QVBoxLayout& column);
    void addPosts(QVBoxLayout& column);
    void showBlogRow();

    HugoSite m_site;
    Preferences& m_preferences;
    Library* m_library;
    Hooks m_hooks;
    SiteField* m_preview = nullptr;
    SiteField* m_images = nullptr;
    SiteField* m_note = nullptr;
    QLabel* m_newPosts = nullptr;
    QLabel* m_keptIn = nullptr;
    QPushButton* m_stop = nullptr;
    QWidget* m_keptRow = nullptr;
    QWidget* m_stopRow = nullptr;
    QPointer<QObject> m_watchedWindow;
};

}  // namespace quorlen
