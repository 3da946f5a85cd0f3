#include "TaskRows/RefusalLine.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/PanelState.h"
#include "Panel/Typeface.h"
#include "Rows/QuietButton.h"
#include "Settings/SettingsTab.h"
#include "TaskRows/ItemActions.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace quorlen {

namespace {

QString candidateTitle(const Candidate& candidate)
{
    QString title = QStringLiteral("Line %1").arg(candidate.lineNumber());
    if (candidate.section) title += QStringLiteral(" · ") + *candidate.section;
    return title;
}

QString fileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.mid(slash + 1);
}

}  // namespace

RefusalLine::RefusalLine(RefusalText text, ItemActions& tasks, PanelState* state, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_tasks(tasks), m_state(state)
{
    setObjectName(QStringLiteral("refusalLine"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::scaled(30), 0, 0, Metrics::scaled(4));
    column->setSpacing(Metrics::answerSpacing());

    m_message = new QLabel(m_text.message, this);
    m_message->setObjectName(QStringLiteral("refusalMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setFont(Typeface::sized(12));
    column->addWidget(m_message);

    if (m_text.detail) {
        m_detail = new QLabel(*m_text.detail, this);
        m_detail->setObjectName(QStringLiteral("refusalDetail"));
        m_detail->setWordWrap(true);
        m_detail->setTextFormat(Qt::PlainText);
        m_detail->setFont(Typeface::sized(11));
        column->addWidget(m_detail);
    }

    ItemActions* actions = &m_tasks;
    if (!m_text.candidates.empty() && m_tasks.canRetry()) {
        auto* lines = new QVBoxLayout();
        lines->setSpacing(Metrics::textLineSpacing());
        for (const Candidate& candidate : m_text.candidates) {
            auto* button = new QuietButton(candidateTitle(candidate), this);
            button->setFont(Typeface::sized(12, QFont::Medium));
            button->setColours(Palette::Name::sage);
            button->setToolTip(QStringLiteral("Use line %1").arg(candidate.lineNumber()));
            const qsizetype line = candidate.line;
            // The retry is taken before it runs, so a second press finds none and does nothing.
            connect(button, &QAbstractButton::clicked, this, [actions, line] {
                if (const auto retry = actions->takeRetry()) retry(line);
            });
            lines->addWidget(button, 0, Qt::AlignLeft);
            m_candidates.push_back(button);
        }
        column->addLayout(lines);
        m_choices = new ChoiceRow(
            {Choice{
                QStringLiteral("Cancel"), [actions] { actions->cancelPicker(); }, true, {}, {}}},
            false, this);
    } else if (m_text.open) {
        const RootPath file = *m_text.open;
        m_choices = new ChoiceRow(
            {Choice{QStringLiteral("Open ") + fileName(file.path),
                    [actions, file] { actions->open(file, std::nullopt, std::nullopt); },
                    true,
                    {},
                    {}}},
            true, this);
    } else if (m_text.openSettings) {
        PanelState* panel = m_state;
        m_choices = new ChoiceRow({Choice{QStringLiteral("Open Settings…"),
                                          [panel] {
                                              if (panel && panel->showSettingsTab)
                                                  panel->showSettingsTab(SettingsTab::folders);
                                          },
                                          true,
                                          QStringLiteral("Open Settings › Folders"),
                                          {}}},
                                  true, this);
    }
    if (m_choices) column->addWidget(m_choices, 0, Qt::AlignLeft);
    paintColours();
}

void RefusalLine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) paintColours();
    QWidget::changeEvent(event);
}

void RefusalLine::paintColours()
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
