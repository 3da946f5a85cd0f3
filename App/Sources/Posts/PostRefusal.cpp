#include "Posts/PostRefusal.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Posts/PostsController.h"
#include "Settings/SettingsTab.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

QString fileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

QLabel* label(const QString& text, double size, const QString& name, QWidget* parent)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(name);
    made->setWordWrap(true);
    made->setTextFormat(Qt::PlainText);
    made->setFont(Typeface::sized(size));
    return made;
}

}  // namespace

PostRefusal::PostRefusal(RefusalText text, PostsController& posts, PanelState* state,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"postRefusal"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::scaled(30), 0, 0, Metrics::scaled(4));
    column->setSpacing(Metrics::answerSpacing());
    m_message = label(text.message, 12, u"refusalMessage"_s, this);
    column->addWidget(m_message);
    if (text.detail) {
        m_detail = label(*text.detail, 11, u"refusalDetail"_s, this);
        column->addWidget(m_detail);
    }
    QPointer<PostsController> controller(&posts);
    if (text.open) {
        const RootPath file = *text.open;
        m_choices = new ChoiceRow({Choice{u"Open "_s + fileName(file.path),
                                          [controller, file] {
                                              if (controller) controller->openFile(file);
                                          },
                                          true,
                                          {},
                                          {}}},
                                  true, this);
    } else if (text.openSettings) {
        QPointer<PanelState> panel(state);
        m_choices = new ChoiceRow({Choice{u"Open Settings…"_s,
                                          [panel] {
                                              if (panel && panel->showSettingsTab)
                                                  panel->showSettingsTab(SettingsTab::folders);
                                          },
                                          true,
                                          u"Open Settings › Folders"_s,
                                          {}}},
                                  true, this);
    }
    if (m_choices) column->addWidget(m_choices, 0, Qt::AlignLeft);
    paintColours();
}

void PostRefusal::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) paintColours();
    QWidget::changeEvent(event);
}

void PostRefusal::paintColours()
{
    const Look look = Look::of(palette(), false);
    const auto colour = [](QLabel* label, const QColor& value) {
        if (!label) return;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, value);
        label->setPalette(palette);
    };
    colour(m_message, Palette::terracotta(look));
    colour(m_detail, Palette::dim(look));
}

}  // namespace quorlen
