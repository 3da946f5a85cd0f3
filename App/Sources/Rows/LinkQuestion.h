#pragma once

#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

namespace quorlen {

// The question put before a link that is not safe to open at once: "Open Link", "Open <link>?"
// with Yes and No. It never waits for the answer: the question is a dialog of its own over
// `window`, deleted once answered, and `yes` runs only after a Yes. The row that asked may be
// rebuilt or gone by then; `yes` must not need it.
namespace LinkQuestion {

QMessageBox* ask(QWidget* window, const QUrl& url, std::function<void()> yes);

}  // namespace LinkQuestion
}  // namespace quorlen
