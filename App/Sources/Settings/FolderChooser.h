#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

namespace quorlen {

// Asks the user for folders without waiting for the answer: the settings panes' stand-in for
// the system's open panel. The real one is a folder dialog of the toolkit's own (a portal's
// can't take the name row), several folders at once; tests answer in its place.
struct FolderChooser {
    struct Request {
        QString prompt;         // the accept button's text
        QString message;        // the dialog's title line
        QString start;          // the folder it opens in
        bool withName = false;  // the "Project name:" row
    };
    struct Answer {
        QList<QUrl> folders;
        QString name;  // as typed; empty without the name row
    };
    // `done` gets the answer, or none when the dialog was cancelled.
    using Ask = std::function<void(const Request&, std::function<void(std::optional<Answer>)>)>;

    // The dialog over `parent`'s window, or over the active window without one.
    static Ask dialog(QWidget* parent);
};

}  // namespace quorlen
