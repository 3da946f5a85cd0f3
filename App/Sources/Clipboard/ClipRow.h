#pragma once

#include "Clipboard/ClipboardEntry.h"
#include "Clipboard/TileParts.h"
#include "Panel/Clickable.h"

#include <QMenu>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QGraphicsOpacityEffect;

namespace quorlen {

class ClipboardController;
class RemoveButton;
class Tween;

// The tile of one copy in the Clipboard tab's list. Closed it shows the headline and, for a copy
// without media, the state line; a click opens it (closing the one open before) and a click on
// the open tile closes it. Open, it adds the block the tab gives for the copy (its details, or a
// form started on it) and the sentence of a refused write of this copy. It keeps nothing but
// hover and selection: which tile is open lives in the controller.
class ClipRow final : public Clickable {
    Q_OBJECT

public:
    // The open block of a copy; none shows nothing.
    using Details = std::function<QWidget*(const ClipboardEntry& entry, QWidget* parent)>;
    struct Context {
        std::optional<RootPath> scope;  // the tab's place
        std::function<bool()> quiet = [] { return false; };
        // The age text of a copy made at the given moment.
        std::function<QString(const QDateTime&)> age = [](const QDateTime&) { return QString(); };
        Details details;
    };

    // Padding around the tile's content, and room kept for the trash button at the trailing end.
    static constexpr int kPadding = 8;
    static constexpr int kTrailing = 20;
    static constexpr int kSpacing = 3;

    ClipRow(const ClipboardEntry& entry, ClipboardController& clipboard, Context context,
            QWidget* parent = nullptr);
    ~ClipRow() override;

    const ClipboardEntry& entry() const { return m_entry; }
    QUuid id() const { return m_entry.id; }
    // The controller has this copy open.
    bool isOpen() const;
    // Takes the copy as it is now and draws it again; an open block follows the open state.
    void setEntry(const ClipboardEntry& entry);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    TileParts::Headline headline() const { return m_headline; }
    const TileParts::Pieces& line() const { return m_line; }
    QFont headlineFont() const { return font(m_headline.face); }
    // The headline's lines as laid out at the tile's width.
    QStringList headlineLines() const;
    QWidget* openBlock() const { return m_block; }
    QLabel* refusalLabel() const { return m_refusal; }
    // The trash button over the top trailing corner, shown while hovered or open.
    RemoveButton* trashButton() const { return m_trash; }

    // The menu a right click opens.
    std::unique_ptr<QMenu> menu();

    // How many lines the headline takes at a width, without laying it out.
    static int lineCount(const TileParts::Headline& headline, int width);
    // The closed height of a copy's tile at a width, without a tile.
    static int closedHeight(const TileParts::Headline& headline, bool hasLine, int width);
    static QFont font(TileParts::Face face);
    static QFont lineFont();
    // The headline broken into at most its lines at the width, the last one elided when more
    // text follows.
    static QStringList lines(const TileParts::Headline& headline, int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

signals:
    // The tile's height may have changed (it opened, closed, or its block grew).
    void heightChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hoverChanged() override;

private:
    void refresh();
    void fadeIn();
    void place();
    int headHeight(int width) const;
    QString spokenLine() const;

    ClipboardEntry m_entry;
    ClipboardController& m_clipboard;
    Context m_context;
    TileParts::Headline m_headline;
    TileParts::Pieces m_line;
    bool m_selected = false;
    QPointer<QWidget> m_block;
    QLabel* m_refusal = nullptr;
    RemoveButton* m_trash = nullptr;
    std::unique_ptr<Tween> m_fade;  // the open block's fade in
    mutable int m_laidWidth = -1;
    mutable QStringList m_laid;
};

}  // namespace quorlen
