#pragma once

#include "Settings/FolderChooser.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;

namespace quorlen {

class Library;

// What the first-run welcome has gathered so far: the step it shows, the folders chosen, and
// where the offer of the tour project stands. Lives as long as the process; nothing of it is
// kept between launches. Every setter tells its observers only of a real change.
class WelcomeFlow final : public QObject {
    Q_OBJECT
public:
    // In the order the window walks them.
    enum class Step { folders, defaults, count, key };
    static constexpr int stepCount = 4;
    static QString toRaw(Step step);
    static std::optional<Step> stepFromRaw(QStringView raw);

    enum class TourOffer { ask, added, declined };

    // `choose` asks the user for folders (the folder dialog in the app, an answer in tests).
    explicit WelcomeFlow(FolderChooser::Ask choose, QObject* parent = nullptr);

    Step step() const { return m_step; }
    const QList<QUrl>& folders() const { return m_folders; }
    TourOffer tour() const { return m_tour; }
    const std::optional<QUrl>& tourFolder() const { return m_tourFolder; }
    const std::optional<QString>& tourProblem() const { return m_tourProblem; }
    bool settingsOpened() const { return m_settingsOpened; }

    void setStep(Step step);
    void setFolders(QList<QUrl> folders);
    void setTour(TourOffer tour);
    void setTourFolder(std::optional<QUrl> folder);
    void setTourProblem(std::optional<QString> problem);
    void setSettingsOpened(bool opened);

    // Appends the folders among `urls`, in their order, that are directories and not yet in
    // the list; files and unreadable entries are passed over without a word.
    void add(const QList<QUrl>& urls);
    // Removes every entry that is this folder.
    void remove(const QUrl& folder);
    // Asks for folders and adds the chosen ones; a cancelled dialog changes nothing.
    void chooseFolders();
    // Hands the chosen folders to the library to be watched and read, keeps the first one as
    // the tour's folder unless one was kept before, and moves on to the count.
    void scanFolders(Library& library);

    // The dropped entries as local URLs (any dropped text that names files is read too).
    static QList<QUrl> dropped(const QMimeData& data);
    // Whether two URLs name the same folder once "." and ".." are resolved; links are not
    // followed, so a link and its target are two folders.
    static bool sameFolder(const QUrl& a, const QUrl& b);

signals:
    void stepChanged();
    void foldersChanged();
    void tourChanged();
    void tourFolderChanged();
    void tourProblemChanged();
    void settingsOpenedChanged();

private:
    FolderChooser::Ask m_choose;
    Step m_step = Step::folders;
    QList<QUrl> m_folders;
    TourOffer m_tour = TourOffer::ask;
    std::optional<QUrl> m_tourFolder;
    std::optional<QString> m_tourProblem;
    bool m_settingsOpened = false;
};

}  // namespace quorlen
