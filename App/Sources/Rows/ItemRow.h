#pragma once

#include "Model/Item.h"
#include "Model/SearchQuery.h"
#include "Panel/Clickable.h"
#include "Panel/Tone.h"
#include "Rows/WikiNotes.h"
#include "TaskList/TaskListStamp.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

namespace quorlen {

class ItemMarker;
class RowStamp;
class SnoozedMark;
class TaggedText;

// One item of a task list as one row: the marker at the left, the text with its chips, an
// optional context line, a detail that unfolds under the text on a click, and the stamp at the
// right. The row owns no data and performs no action of its own: it calls the functions its
// host hands in. Its only state is whether it is unfolded and whether the pointer is over it.
//
// A single click acts at once (it never waits to see whether a second follows); a double click
// is recognised beside it and opens a row that has a detail.
//
// Assistive technology hears the row as a check box (a list item for an item that is not
// ticked) named by its words as shown, without tag syntax, checked when done. Tab reaches it and
// selects it, and then the list's keys act on it: Space ticks it, Return opens it.
class ItemRow : public Clickable {
public:
    using Action = std::function<void()>;

    struct Options {
        std::optional<QString> context = std::nullopt;  // a second line under the text
        Action onToggle = nullptr;                      // the marker's click
        Action onOpen = nullptr;                        // opens the item, as the host decides
        Action onPick = nullptr;      // set: a click picks the row and does nothing else
        bool selected = false;        // the row is the keyboard selection
        bool ticked = false;          // just ticked: the done look sets in after the lag
        Action onSelect = nullptr;    // called on a click before anything else it does
        bool dim = false;             // the words are drawn dimmed
        Action onUnsnooze = nullptr;  // set: the item shows as snoozed, with the moon
        // Builds the view that unfolds under the text; a row made without one has no detail.
        std::function<QWidget*()> detail = nullptr;
    };

    ItemRow(Item item, Options options, QWidget* parent = nullptr);

    const Item& item() const { return m_item; }
    bool hasDetail() const { return bool(m_options.detail); }
    bool expanded() const { return m_expanded; }
    bool selected() const { return m_options.selected; }

    // Takes a newer version of the item and the options drawn with it, in place: the marker,
    // the words and the marks follow; an unfolded detail is made again from the new options.
    // False, and nothing taken, when the row shows or would show a snoozed item's moon: such a
    // row is made anew.
    bool setItem(Item item, Options options);
    // Losing the selection folds an unfolded row; gaining it changes nothing.
    void setSelected(bool selected);
    // What the host gives each row beside its options.
    void setStamp(std::optional<TaskListStamp> stamp);
    void setRefused(bool refused);
    void setSearch(const SearchQuery& search);
    void setWikiNotes(std::optional<WikiNotes> notes);

    // The fills and border the row draws in an appearance; none draws nothing.
    std::optional<QColor> background(Look look) const;
    std::optional<QColor> hoverFill(Look look) const;
    std::optional<QColor> border(Look look) const;

    // The parts, for hosts and tests.
    TaggedText& text() const { return *m_text; }
    ItemMarker* marker() const { return m_marker; }
    SnoozedMark* snoozedMark() const { return m_snoozed; }
    RowStamp* stampView() const { return m_stampView; }
    QWidget* detailView() const { return m_detail; }
    QString shownContext() const;
    // The words as the row shows them, without tag syntax: what assistive technology reads.
    QString shownWords() const;

    bool takesActivationKeys() const override { return false; }
    void accessibleToggle() override;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Geometry {
        QRect marker;
        QRect text;
        QRect context;
        QRect detail;
        QRect stamp;
        int height = 0;
    };

    Geometry geometryFor(int width) const;
    void place();
    void setExpanded(bool expanded);
    void singleClick();
    // The accessible role, name and check state, and the marker's subject, from the item.
    void describe();
    void doubleClick();
    QFont contextFont() const;

    Item m_item;
    Options m_options;
    std::optional<TaskListStamp> m_stamp;
    bool m_expanded = false;
    ItemMarker* m_marker = nullptr;
    SnoozedMark* m_snoozed = nullptr;
    TaggedText* m_text;
    RowStamp* m_stampView;
    QWidget* m_detail = nullptr;
};

}  // namespace quorlen
