/*
 * Opens the folder panel for a link twice, once to cancel it and once to accept it, and follows
 * the future that choose returns. Cancelling must give an empty optional, accepting the folder's
 * URL. The dialog is found as a child of the window, so the first must be deleted before the
 * second is looked for.
 */
#include "Shell/LinkTargetPanel.h"

#include "Model/FakeEngine.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

FolderLink linkTo(const QString& target)
{
    return FolderLink{"notes/shared", QUrl::fromLocalFile(target),
                      FolderLink::State::notFollowed()};
}

}  // namespace

// The panel is shown over the window and answers later: nothing waits for it.
TEST(LinkTargetPanel, AnswersWithoutWaiting)
{
    QTemporaryDir target;
    QWidget window;
    window.show();

    QFuture<std::optional<QUrl>> cancelled =
        LinkTargetPanel::choose(&window, linkTo(target.path()));
    // No event has been run since choose returned, so an open panel and an unfinished future show
    // that it didn't block.
    EXPECT_FALSE(cancelled.isFinished());
    auto* panel = window.findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(panel->windowTitle(),
              "notes/shared/ points here. Follow it to watch this folder too.");
    // Canonical paths, because the temporary directory may itself be reached through a symbolic
    // link and be spelled in two ways.
    EXPECT_EQ(QDir(panel->directory()).canonicalPath(), QDir(target.path()).canonicalPath());
    panel->reject();
    // Checked without settling: the rejection must finish the future within the call.
    ASSERT_TRUE(cancelled.isFinished());
    EXPECT_EQ(cancelled.result(), std::nullopt);
    // The closed panel is gone once deferred deletions ran.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChild<QFileDialog*>(), nullptr);

    QFuture<std::optional<QUrl>> chosen = LinkTargetPanel::choose(&window, linkTo(target.path()));
    panel = window.findChild<QFileDialog*>();
    ASSERT_NE(panel, nullptr);
    panel->selectUrl(QUrl::fromLocalFile(target.path()));
    // QFileDialog makes accept protected while QDialog has it public; being virtual, it still runs
    // the file dialog's own version.
    static_cast<QDialog*>(panel)->accept();  // as the Follow button does
    settle([&] { return chosen.isFinished(); });
    ASSERT_TRUE(chosen.isFinished());
    ASSERT_TRUE(chosen.result().has_value());
    EXPECT_EQ(QDir(chosen.result()->toLocalFile()).canonicalPath(),
              QDir(target.path()).canonicalPath());
}
