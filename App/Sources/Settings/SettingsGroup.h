#pragma once

#include <QString>
#include <QWidget>

#include <optional>

namespace quorlen {

class GroupHeading;
class SurfaceRows;

// One group of a settings pane: its heading (and explanation), then its rows on their surface.
class SettingsGroup : public QWidget {
    Q_OBJECT
public:
    explicit SettingsGroup(const QString& title, std::optional<QString> explain = std::nullopt,
                           QWidget* parent = nullptr);

    GroupHeading* heading() const { return m_heading; }
    SurfaceRows* rows() const { return m_rows; }
    // Adds a row at the end of the group and returns it.
    template <class Row>
    Row* add(Row* row)
    {
        addRow(row);
        return row;
    }
    void addRow(QWidget* row);

private:
    GroupHeading* m_heading;
    SurfaceRows* m_rows;
};

}  // namespace quorlen
