#pragma once

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace quorlen {

// The rows of one group on their surface: inset 10 from the surface's edges, a hairline between
// each two shown rows, every row measured for the group's outline. The surface takes no clicks
// of its own.
class SurfaceRows final : public QWidget {
    Q_OBJECT
public:
    explicit SurfaceRows(QWidget* parent = nullptr);
    ~SurfaceRows() override;

    // Adds a row at the end (the surface owns it) and returns it.
    QWidget* addRow(QWidget* row);
    // Takes a row away and deletes it.
    void removeRow(QWidget* row);
    const std::vector<QWidget*>& rows() const { return m_rows; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Shows the hairline above each shown row that follows another shown row.
    void placeSeparators();

    QVBoxLayout* m_column;
    std::vector<QWidget*> m_rows;
    std::vector<QWidget*> m_separators;
};

}  // namespace quorlen
