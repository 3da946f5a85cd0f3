#pragma once

#include "Parsers/ChangelogEntry.h"
#include "TimerSource.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace quorlen {

// The About window's content: the mark and name, the version button that copies the version
// and build, what Quorlen is, what was recently added, the maker's links and the software
// this build is made with.
class AboutView final : public QWidget {
    Q_OBJECT
public:
    struct Facts {
        QString version = QStringLiteral("?");
        QString build = QStringLiteral("?");
        std::optional<ChangelogEntry> whatsNew;
        bool acknowledgementsOpen = false;
    };
    struct Acknowledgement {
        QString name;
        QString licence;
    };

    // This build's version and build, the changelog that ships inside it, and whether the
    // process was started with --acknowledgements.
    static Facts facts(const QStringList& arguments);
    // What is new from a changelog file; none when it is missing or holds no version.
    static std::optional<ChangelogEntry> readWhatsNew(const QString& path);
    static const std::vector<Acknowledgement>& acknowledgements();

    AboutView(Facts facts, TimerSource& timers, QWidget* parent = nullptr);
    ~AboutView() override;

    QPushButton* versionButton() const { return m_version; }
    QPushButton* acknowledgementsButton() const { return m_acknowledge; }
    QWidget* acknowledgementsList() const { return m_list; }
    // The what's-new box, none when there is nothing to show.
    QWidget* whatsNewBox() const { return m_whatsNew; }
    // The text the version button copies: "2.3 (230)".
    QString versionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void copyVersion();
    void showAcknowledgements(bool open);

    Facts m_facts;
    TimerSource& m_timers;
    QPushButton* m_version;
    QPushButton* m_acknowledge;
    QWidget* m_list;
    QWidget* m_whatsNew = nullptr;
    // Each press schedules its own return to the version text.
    std::vector<std::unique_ptr<TimerSource::Pending>> m_resets;
};

}  // namespace quorlen
