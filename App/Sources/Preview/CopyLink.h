#pragma once

#include "Cards/LinkButton.h"
#include "TimerSource.h"

#include <QPointer>

#include <chrono>
#include <memory>
#include <vector>

namespace quorlen {

// A link that puts a fixed text on the clipboard, as plain text only, and reads "Copied" for
// 1.4 s after. Each link keeps its own state; the first of several quick copies to end its
// wait turns the title back.
class CopyLink final : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds shown{1400};

    CopyLink(const QString& text, const QString& help, QWidget* parent = nullptr);

    bool copied() const { return m_copied; }
    LinkButton* link() const { return m_link; }

private:
    void copy();
    void setCopied(bool copied);

    QString m_text;
    QString m_help;
    bool m_copied = false;
    LinkButton* m_link = nullptr;
    std::vector<std::unique_ptr<TimerSource::Pending>> m_waits;
};

}  // namespace quorlen
