#pragma once

#include "Model/SearchQuery.h"
#include "Rows/ChipRenderer.h"
#include "Rows/ComposedText.h"
#include "Rows/LinkPolicy.h"
#include "Rows/RowColours.h"
#include "Rows/TaggedTextParsed.h"
#include "Rows/TaggedTextStyle.h"
#include "Rows/WikiNotes.h"

#include <QStringList>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

// One line of item text as rows, section headings and focus cards show it: words in their
// Markdown styles, tag and mention chips, links that open on a click, marks on the search's
// hits, and the done look, which sets in a moment after the row is ticked. When the host
// limits the lines and the first hit would fall beyond them, the line starts with an ellipsis
// shortly before the hit instead.
class TaggedText : public QWidget {
public:
    using Parsed = TaggedTextParsed;
    using Segment = TaggedTextSegment;
    using Words = TaggedTextWords;

    // How long a ticked row keeps its open look, and how long it then takes to fade into the
    // done look.
    static constexpr int kLagMs = 250;
    static constexpr int kFadeMs = 150;

    // Chip boxes and search marks reach a little past the text; the widget keeps this much room
    // around the text so that they are not clipped.
    static constexpr qreal kBleedX = 1;
    static constexpr qreal kBleedY = 2;

    explicit TaggedText(QWidget* parent = nullptr);

    void setText(const QString& text);
    // Done rows turn faint and struck through, after the lag when the row was just ticked.
    void setDone(bool done);
    // The first value of done, given when the view is made: its look shows at once, so a row
    // built again while done never flashes the open look. Only a later change waits the lag.
    void startDone(bool done);
    void setHidesLifecycle(bool hides);
    void setSize(qreal points, QFont::Weight weight = QFont::Normal);
    void setDim(bool dim);
    void setLineLimit(std::optional<int> lines);
    void setSearch(const SearchQuery& search);
    void setWikiNotes(std::optional<WikiNotes> notes);
    // The watched folders, for deciding which file links may open in the editor.
    void setWatchedFolders(const QStringList& folders);
    // Who opens links; by default the desktop opens web and mail links, the wiki notes open
    // files and a dialog asks about the rest.
    void setLinkHandlers(LinkPolicy::Handlers handlers);
    // The colours, when the host does not take them from the widget's appearance.
    void setColours(std::optional<RowColours> colours);
    // The body text size sizes are scaled by (the application's body size by default).
    void setBase(qreal base);
    // Draw with the palette's stronger colours for increased contrast.
    void setIncreasedContrast(bool increased);
    // Where "now" comes from for snooze chips (the system clock by default).
    void setNow(std::function<QDateTime()> now);

    bool done() const { return m_done; }
    // The done look shows: done and the lag is over.
    bool shownDone() const { return m_done && !m_lagging; }
    // The line as it is drawn at the widget's width, and its layout.
    const ComposedText& composed() const;
    const ChipRenderer::Laid& laid() const;
    // Whether the shortened form (ellipsis before the first hit) is drawn.
    bool shortened() const;
    ChipRenderer renderer() const;
    // Where the laid-out text starts in the widget.
    static QPointF textOrigin() { return QPointF(kBleedX, kBleedY); }

    // The static helpers of the parse, under the view's name.
    static std::optional<qsizetype> leadIn(const Parsed& parsed, Parsed::Range match)
    {
        return Parsed::leadIn(parsed, match);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Form {
        qreal width = -1;
        bool done = false;
        ComposedText composed;
        ChipRenderer::Laid laid;
        bool shortened = false;
    };

    static qreal textWidth(int width);
    TaggedTextStyle style() const { return style(shownDone()); }
    TaggedTextStyle style(bool done) const;
    RowColours colours() const;
    const Form& form(qreal width) const { return form(width, shownDone()); }
    const Form& form(qreal width, bool done) const;
    std::unique_ptr<Form> laidOut(qreal width, bool done) const;
    void changed();
    void follow(const QUrl& url);

    QString m_text;
    bool m_done = false;
    bool m_lagging = false;
    bool m_hidesLifecycle = false;
    qreal m_size = 13;
    QFont::Weight m_weight = QFont::Normal;
    bool m_dim = false;
    std::optional<int> m_lineLimit;
    SearchQuery m_search;
    std::optional<WikiNotes> m_wikiNotes;
    QStringList m_watchedFolders;
    LinkPolicy::Handlers m_handlers;
    std::optional<RowColours> m_colours;
    std::optional<qreal> m_base;
    bool m_increasedContrast = false;
    std::function<QDateTime()> m_now;
    std::optional<QPointF> m_hover;
    QTimer m_lag{this};
    QVariantAnimation m_fade{this};
    // The open and the done look, each at the width it was last laid out for.
    mutable std::unique_ptr<Form> m_forms[2];
    // The look last measured at another width: a row placed at a new width is measured there
    // several times before it takes that width, and drawn there after.
    mutable std::unique_ptr<Form> m_measured;
};

}  // namespace quorlen
