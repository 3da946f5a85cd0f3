#pragma once

#include "Model/Library.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace quorlen {

// The one-line status of a watched folder on its card: what kind of folder it is, whether it
// has a settings file or came through a link (in the secondary colour), then what is wrong
// with it (in amber), cut in the middle when too long. A folder that can't be read says only
// that.
class FolderStatus final : public QWidget {
    Q_OBJECT
public:
    // The line's two parts; `issues` already begins with " · " when there are facts.
    struct Line {
        QString facts;
        QString issues;
        // The amber part's tooltip: the settings-file problems, one a line; or, for a folder
        // that can't be read, why.
        QString tooltip;
        bool unavailable = false;

        bool empty() const { return facts.isEmpty() && issues.isEmpty(); }
        QString text() const { return facts + issues; }
        bool operator==(const Line&) const = default;
    };

    // `kind`: the card's kind text, none when the folder is not a project.
    static Line line(const Library::Root& root, const std::optional<QString>& kind);
    // The lines that say why the folder needs a look, or none when it needs none.
    static std::optional<QString> problems(const Library::Root& root);
    // "3 problems", "1 file".
    static QString counted(qint64 count, const QString& word);

    FolderStatus(const Library::Root& root, const std::optional<QString>& kind,
                 QWidget* parent = nullptr);

    const Line& shown() const { return m_line; }
    void show(const Library::Root& root, const std::optional<QString>& kind);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Line m_line;
};

}  // namespace quorlen
