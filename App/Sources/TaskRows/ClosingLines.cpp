#include "TaskRows/ClosingLines.h"

#include "Panel/Tween.h"
#include "TaskRows/Reveal.h"

#include <QBoxLayout>
#include <QPainter>
#include <QWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

std::vector<QPointer<ClosingLines>>& running()
{
    static std::vector<QPointer<ClosingLines>> all;
    return all;
}

// The drawing of one closing run inside the view of the line it hangs from: the run's picture,
// uncovered from the top by the closing's fraction, so its bottom lines vanish first.
class ClosingStrip final : public QWidget {
public:
    ClosingStrip(const ClosingLines& closing, qsizetype run)
        : m_closing(&closing),
          m_run(run),
          m_picture(closing.runs()[size_t(run)].picture),
          m_height(closing.runs()[size_t(run)].height),
          m_afterHeight(closing.runs()[size_t(run)].after ? closing.runs()[size_t(run)].afterHeight
                                                          : 0)
    {
        setObjectName(u"closingLines"_s);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        follow(closing.fraction());
        connect(&closing, &ClosingLines::fractionChanged, this,
                [this](double fraction) { follow(fraction); });
        connect(&closing, &ClosingLines::ended, this, &ClosingStrip::leave);
        connect(&closing, &QObject::destroyed, this, &ClosingStrip::leave);
    }

    bool draws(const ClosingLines& closing, qsizetype run) const
    {
        return m_closing == &closing && m_run == run;
    }

    // Measured again against the line above it, once it is in that line's view.
    void fit() { follow(m_fraction); }

    QSize sizeHint() const override { return {0, m_wanted}; }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_picture.isNull()) return;
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.drawPixmap(0, 0, m_picture);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        follow(m_fraction);
    }

private:
    void follow(double fraction)
    {
        m_fraction = fraction;
        const int grown = m_afterHeight > 0 ? std::max(0, lineHeight() - m_afterHeight) : 0;
        const int height = std::max(0, Reveal::revealedHeight(m_height, fraction) - grown);
        if (height == m_wanted) return;
        m_wanted = height;
        updateGeometry();
    }

    // The height of what else the view of its line draws, as that view's layout measures it.
    int lineHeight() const
    {
        const QWidget* line = parentWidget();
        const auto* box = line ? qobject_cast<const QBoxLayout*>(line->layout()) : nullptr;
        if (!box) return 0;
        const QMargins margins = box->contentsMargins();
        const int width = line->width() - margins.left() - margins.right();
        int total = margins.top() + margins.bottom();
        int counted = 0;
        for (int i = 0; i < box->count(); ++i) {
            QLayoutItem* item = box->itemAt(i);
            const QWidget* widget = item->widget();
            // Other runs closing there are not the line.
            if (widget && (widget->isHidden() || widget->objectName() == objectName())) continue;
            total += item->hasHeightForWidth() && width > 0 ? item->heightForWidth(width)
                                                            : item->sizeHint().height();
            ++counted;
        }
        return total + std::max(0, box->spacing()) * std::max(0, counted - 1);
    }

    void leave()
    {
        // Gone at once; the widget itself once the event loop turns, as the signal may come
        // from a closing that is being deleted.
        m_wanted = 0;
        hide();
        deleteLater();
    }

    QPointer<const ClosingLines> m_closing;
    qsizetype m_run;
    QPixmap m_picture;
    int m_height;
    int m_afterHeight;
    double m_fraction = 1;
    int m_wanted = 0;
};

}  // namespace

ClosingLines* ClosingLines::start(const QObject* owner, std::vector<Run> runs, TimerSource& timers)
{
    auto* made = new ClosingLines(owner, std::move(runs), timers);
    running().emplace_back(made);
    return made;
}

std::vector<ClosingLines*> ClosingLines::of(const QObject* owner)
{
    std::vector<ClosingLines*> found;
    for (const QPointer<ClosingLines>& closing : running())
        if (closing && closing->m_owner && closing->m_owner.data() == owner)
            found.push_back(closing.data());
    return found;
}

void ClosingLines::keepAway(const TaskLines& lines, const QObject* owner)
{
    const std::vector<ClosingLines*> closings = of(owner);
    if (closings.empty()) return;
    for (ClosingLines* closing : closings) {
        for (Run& run : closing->m_runs) {
            const bool back = std::ranges::any_of(lines.lines(), [&](const TaskLines::Line& line) {
                return run.lines.contains(line.id);
            });
            // Hung from nothing: no view draws it again.
            if (back) run.after = run.before = std::nullopt;
        }
    }
}

void ClosingLines::attach(QWidget* view, const TaskLines::ID& id, const QObject* owner)
{
    auto* box = view ? qobject_cast<QBoxLayout*>(view->layout()) : nullptr;
    if (!box) return;
    for (ClosingLines* closing : of(owner)) {
        for (qsizetype i = 0; i < qsizetype(closing->m_runs.size()); ++i) {
            const Run& run = closing->m_runs[size_t(i)];
            const bool under = run.after == id;
            const bool over = !run.after && run.before == id;
            if (!under && !over) continue;
            const auto drawn =
                view->findChildren<QWidget*>(u"closingLines"_s, Qt::FindDirectChildrenOnly);
            if (std::ranges::any_of(drawn, [&](const QWidget* child) {
                    const auto* strip = dynamic_cast<const ClosingStrip*>(child);
                    return strip && strip->draws(*closing, i);
                }))
                continue;
            auto* strip = new ClosingStrip(*closing, i);
            if (under)
                box->addWidget(strip);
            else
                box->insertWidget(0, strip);
            // While the layouts above catch up with a frame, the view may be a little taller
            // than the line and what closes: that room goes below them, never between.
            box->setAlignment(Qt::AlignTop);
            strip->fit();
        }
    }
}

void ClosingLines::finishAll()
{
    const auto all = running();
    for (const QPointer<ClosingLines>& closing : all)
        if (closing) {
            closing->end();
            // Not from one of its own frames: it can go now, before the event loop ends.
            delete closing.data();
        }
    running().clear();
}

ClosingLines::ClosingLines(const QObject* owner, std::vector<Run> runs, TimerSource& timers)
    : m_owner(owner), m_runs(std::move(runs))
{
    m_tween = std::make_unique<Tween>(
        timers, Tween::springDuration, Tween::spring(),
        [this](double value) {
            m_fraction = 1 - value;
            emit fractionChanged(m_fraction);
        },
        [this] { end(); });
}

ClosingLines::~ClosingLines()
{
    std::erase_if(running(), [this](const QPointer<ClosingLines>& closing) {
        return !closing || closing.data() == this;
    });
}

void ClosingLines::end()
{
    if (m_ended) return;
    m_ended = true;
    // Run from the spring's last step, which lets its owner drop it.
    m_tween.reset();
    std::erase_if(running(), [this](const QPointer<ClosingLines>& closing) {
        return !closing || closing.data() == this;
    });
    m_fraction = 0;
    emit ended();
    deleteLater();
}

}  // namespace quorlen
