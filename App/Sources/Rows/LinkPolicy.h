#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace quorlen {

// What a click on a link in task text does. The text comes from files anyone may have written
// (cloned repositories among them), and handing any URL to the desktop would also launch
// `.desktop` files and whatever program claims a scheme; so only web and mail links open at
// once, a file opens in the editor only when it lies inside a watched folder, and anything
// else asks first.
namespace LinkPolicy {

enum class Action {
    open,    // hand the URL to the desktop (web pages, mail)
    editor,  // open the file in its editor, through the opener
    ask,     // ask the user before anything is opened
};

// The action for a URL, given the watched folders as absolute paths.
Action decide(const QUrl& url, const QStringList& watchedFolders);

// Whether a local path lies inside the folder once "." and ".." and symbolic links are resolved.
bool isInside(const QString& path, const QString& folder);

// What carries the actions out. `ask` puts the question and returns at once, without waiting
// for the answer: it calls `yes` only once the user chose to open the link anyway.
struct Handlers {
    std::function<void(const QUrl&)> open;
    std::function<void(const QUrl&)> editor;
    std::function<void(const QUrl&, std::function<void()> yes)> ask;
};

// Decides and acts: after a yes to `ask`, the link is handed to the desktop.
void follow(const QUrl& url, const QStringList& watchedFolders, const Handlers& handlers);

}  // namespace LinkPolicy
}  // namespace quorlen
