#pragma once

#include "Rows/SectionHeading.h"
#include "TaskList/TestTally.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quorlen {

class TallyLine;

// One section of a list: its heading, the tally of a test file's round, and its rows.
class ItemSection : public QWidget {
public:
    struct Fields {
        SectionHeading::Fields heading;
        std::optional<TestTally> tally = std::nullopt;
        std::function<QWidget*()> rows = nullptr;  // builds the section's rows
    };

    explicit ItemSection(Fields fields, QWidget* parent = nullptr);

    SectionHeading& heading() const { return *m_heading; }
    TallyLine* tallyLine() const { return m_tally; }
    QWidget* rows() const { return m_rows; }

private:
    SectionHeading* m_heading;
    TallyLine* m_tally = nullptr;
    QWidget* m_rows = nullptr;
};

}  // namespace quorlen
