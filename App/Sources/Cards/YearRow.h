#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QGraphicsOpacityEffect;

namespace quorlen {

class TimerSource;
class Tween;
class WrappingRow;
class YearButton;

// A row of year buttons that jump a list to a year. Folded it shows as many years as fit and
// a "…" that unfolds it into every year wrapped over lines, with a "less" that folds it again;
// the picked year stays current through both.
class YearRow final : public QWidget {
    Q_OBJECT

public:
    YearRow(QStringList years, std::function<void(const QString& year)> jump,
            QWidget* parent = nullptr);
    ~YearRow() override;

    // Folding and unfolding move on `timers` (which must outlive the row): the height follows
    // the list spring and the unfolded row fades in and out with it; with `reduceMotion` the
    // height changes at once and only the unfolded row fades, in 0.2 s. Without timers every
    // change is instant.
    void setMotion(TimerSource* timers, bool reduceMotion);
    // The unfolded row's opacity now (1 while folded or at rest).
    double fade() const;
    bool moving() const;

    // How many years the folded row shows in `width` given each button's width: all when they
    // fit on one line, else as many as fit beside "…", at least one.
    static int fitting(int width, const std::vector<int>& years, int ellipsis, int spacing);

    bool open() const { return m_open; }
    const std::optional<QString>& picked() const { return m_picked; }
    void toggle();
    // The buttons shown now, in order.
    std::vector<YearButton*> shown() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    int restingHeight(bool open, int width) const;
    void settle();

    TimerSource* m_timers = nullptr;
    bool m_reduceMotion = false;
    QWidget* m_content = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    std::unique_ptr<Tween> m_fold;
    std::unique_ptr<Tween> m_fadeTween;
    // While folding or unfolding: the height moved from, and the way gone so far.
    int m_fromHeight = 0;
    double m_progress = 1;
    // Folding keeps the unfolded row up until it has faded.
    bool m_showsOpen = false;

    QStringList m_years;
    std::function<void(const QString&)> m_jump;
    std::optional<QString> m_picked;
    bool m_open = false;
    std::vector<YearButton*> m_buttons;
    YearButton* m_more = nullptr;
    YearButton* m_less = nullptr;
};

}  // namespace quorlen
