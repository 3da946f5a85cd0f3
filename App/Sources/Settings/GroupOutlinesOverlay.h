#pragma once

#include <QWidget>

namespace quorlen {

class GroupRows;

// The rounded outlines around a form's groups of rows, laid over the whole form, taking no
// clicks: one per group its rows' frames make, redrawn whenever a frame changes.
class GroupOutlinesOverlay final : public QWidget {
    Q_OBJECT
public:
    // Makes `form` the space its rows are measured in and lays the outlines over it.
    static GroupOutlinesOverlay* apply(QWidget& form);

    GroupRows& rows() const { return m_rows; }
    // Where each outline is drawn, top to bottom.
    std::vector<QRectF> outlines() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    GroupOutlinesOverlay(QWidget& form, GroupRows& rows);

    QWidget& m_form;
    GroupRows& m_rows;
};

}  // namespace quorlen
