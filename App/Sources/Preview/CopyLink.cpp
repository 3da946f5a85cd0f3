#include "Preview/CopyLink.h"

#include "Panel/MotionEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace quorlen {

CopyLink::CopyLink(const QString& text, const QString& help, QWidget* parent)
    : QWidget(parent), m_text(text), m_help(help)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_link = new LinkButton(
        u"Copy"_s, help, false, [this] { copy(); }, this);
    layout->addWidget(m_link);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCopied(false);
}

void CopyLink::copy()
{
    // Plain text alone replaces whatever the clipboard held, in all its forms.
    auto* data = new QMimeData;
    data->setText(m_text);
    QGuiApplication::clipboard()->setMimeData(data);
    setCopied(true);
    QPointer<CopyLink> self(this);
    m_waits.push_back(MotionEnvironment::of(this).timers.after(shown, [self] {
        if (self) self->setCopied(false);
    }));
}

void CopyLink::setCopied(bool copied)
{
    m_copied = copied;
    m_link->setText(copied ? u"Copied"_s : u"Copy"_s);
    // A short command says what it copies, so two copy links are told apart by ear.
    const bool named = !m_text.contains(u'\n') && m_text.size() <= 60;
    m_link->setAccessibleName(named ? m_link->text() + u' ' + m_text : m_link->text());
    m_link->updateGeometry();
    m_link->update();
}

}  // namespace quorlen
