/*
 * Creates a window on first use and shows that same one from then on. A transient window's closing
 * time, read from the clock, keeps the click that closed it from opening it again.
 */
#include "Shell/WindowPresenter.h"

#include "Model/Clock.h"
#include "Shell/KeyWindow.h"
#include "Shell/TransientWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimeZone>

namespace quorlen {

namespace {

// A toggle this soon after the window closed belongs to the click that closed it.
constexpr qint64 guardMs = 400;

}  // namespace

// Starting m_closedAt at the epoch puts it far beyond the guard, so the first toggle shows the
// window.
WindowPresenter::WindowPresenter(QString title, std::function<QWidget*()> content, bool transient,
                                 const Clock& clock)
    : m_title(std::move(title)),
      m_content(std::move(content)),
      m_transient(transient),
      m_clock(clock),
      m_closedAt(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()))
{
}

WindowPresenter::~WindowPresenter() = default;

void WindowPresenter::makeWindow()
{
    if (m_window) return;
    QWidget* content = m_content ? m_content() : nullptr;
    if (m_transient) {
        auto window = std::make_unique<TransientWindow>(content);
        // Only a transient window records its closing; for the other kind the guard never holds a
        // toggle back.
        window->onClose = [this] { m_closedAt = m_clock.now(); };
        m_window = std::move(window);
    } else {
        auto window = std::make_unique<KeyWindow>(content);
        window->closesOnEscape = true;
        m_window = std::move(window);
    }
    m_window->setWindowTitle(m_title);
    // An invalid size hint is -1 by -1, which this raises to 1 by 1.
    m_window->resize(m_window->sizeHint().expandedTo(QSize(1, 1)));
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        QRect frame = m_window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
}

void WindowPresenter::show()
{
    makeWindow();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void WindowPresenter::toggle()
{
    if (m_window && m_window->isVisible()) {
        m_window->close();
        return;
    }
    // Closed at 1000 ms, a toggle at 1400 is dropped and one at 1401 shows the window.
    if (m_closedAt.msecsTo(m_clock.now()) > guardMs) show();
}

}  // namespace quorlen
