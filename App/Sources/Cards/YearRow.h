#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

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

    QStringList m_years;
    std::function<void(const QString&)> m_jump;
    std::optional<QString> m_picked;
    bool m_open = false;
    std::vector<YearButton*> m_buttons;
    YearButton* m_more = nullptr;
    YearButton* m_less = nullptr;
};

}  // namespace quorlen
