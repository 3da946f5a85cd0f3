#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

namespace quorlen {

class BackForward;
class SettingsNav;

// The frame every settings page is shown in: a header with the back and forward arrows and
// the page's title (the site's or folder's name while the current place points at one), then
// the page's content, scrolling, from the top.
class SettingsPane final : public QWidget {
    Q_OBJECT
public:
    using Page = std::function<std::optional<QString>()>;

    SettingsPane(const QString& title, SettingsNav& nav, Page page, QWidget* content,
                 QWidget* parent = nullptr);

    QString headerTitle() const;
    BackForward* arrows() const { return m_arrows; }
    QWidget* content() const { return m_content; }
    // Puts the page's view back at its start: scrolled to the top.
    void resetView();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QString m_title;
    SettingsNav& m_nav;
    Page m_page;
    BackForward* m_arrows;
    QLabel* m_header;
    QScrollArea* m_scroll;
    QWidget* m_content;
};

}  // namespace quorlen
