#pragma once

#include "Model/Calendar.h"
#include "Paths/RootPath.h"

#include <QFuture>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class IndexSnapshot;
class Library;

// The small sample project the welcome can write into one of the user's folders: a folder
// "Quorlen Tour" with one task file "Tour.md" to practise the panel on. It remembers where it
// was written and what was written, in the app's settings, tells when all its tasks are done or
// snoozed, and moves its folder to the Trash on request.
class Tour final : public QObject {
    Q_OBJECT
public:
    // What the tour needs of the system; each member may be left empty.
    struct System {
        // Asks whether to remove the tour, with the alert's informative text, and answers
        // later, true for "Remove Tour". Without one, nothing that needs asking is removed.
        std::function<void(const QString& informative, std::function<void(bool)> answer)> confirm =
            {};
        std::function<void(const QString& line)> log = {};
        std::function<void()> beep = {};
    };

    static inline const QString folderName = QStringLiteral("Quorlen Tour");
    static inline const QString fileName = QStringLiteral("Tour.md");
    // The setting-up page the done card links to.
    static QUrl setupHelp();

    Tour(std::unique_ptr<QSettings> defaults, System system, QObject* parent = nullptr);
    ~Tour() override;

    void setLibrary(Library* library) { m_library = library; }
    Library* library() const { return m_library; }

    const std::optional<RootPath>& folder() const { return m_folder; }
    const QString& name() const { return m_name; }
    bool kept() const { return m_kept; }
    void setKept(bool kept);
    const std::optional<QString>& written() const { return m_written; }
    // The tour's task file, while there is a tour.
    std::optional<RootPath> file() const;
    // Why the last removal failed, until the next one starts; the done card shows it.
    const std::optional<QString>& removeProblem() const { return m_removeProblem; }

    // Exactly the tour's folder (not a file or folder inside it).
    bool isTour(const RootPath& path) const;
    // Every counted task of the tour file is done or snoozed at `moment`; false while the
    // file has no counted task (not read yet, emptied, gone).
    bool isDone(const IndexSnapshot& snapshot, const QDateTime& moment,
                const Calendar& calendar) const;
    bool isDone(const IndexSnapshot& snapshot) const;
    // Writes the tour into the watched folder `root`, under `inside` (empty: at its top);
    // `sites` appends the site lines, named for Hugo when `hugo`. Answers none once written,
    // else the sentence to show; a refused write changes nothing of the tour.
    QFuture<std::optional<QString>> add(const QString& root, const QString& inside, bool sites,
                                        bool hugo = true);
    // Whether the tour folder holds anything but the tour as written, read from disk now.
    bool isEdited() const;
    // Moves the tour folder to the Trash, asking first when `asking` or when it was edited.
    // Returns at once; the move finishes later.
    void remove(bool asking);

    // The tour file's text: twenty lines, or twenty-five with the site lines.
    static QString text(bool sites, bool hugo = true);
    // The text as the edit check compares it: ticks, tags, strike marks and spacing dropped.
    static QStringList lines(const QString& text);

signals:
    void folderChanged();
    void nameChanged();
    void keptChanged();
    void removeProblemChanged();

private:
    // Moves the folder without asking.
    void trash();
    void setFolder(std::optional<RootPath> folder);
    void setName(QString name);
    void setWritten(std::optional<QString> written);
    void setRemoveProblem(std::optional<QString> problem);

    std::unique_ptr<QSettings> m_defaults;
    System m_system;
    std::optional<RootPath> m_folder;
    QString m_name;
    bool m_kept = false;
    std::optional<QString> m_written;
    std::optional<QString> m_removeProblem;
    Library* m_library = nullptr;
};

}  // namespace quorlen
