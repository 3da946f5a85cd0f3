#pragma once

#include <QHash>
#include <QObject>
#include <QRectF>
#include <QUuid>

#include <vector>

class QWidget;

namespace quorlen {

// The measured frames of one pane's rows, in the coordinates of the pane's content, each under
// the id of the row's probe. The group outlines are worked out from them on every change.
class GroupRows final : public QObject {
    Q_OBJECT
public:
    using Frames = QHash<QUuid, QRectF>;

    explicit GroupRows(QObject* parent = nullptr) : QObject(parent) {}

    const Frames& frames() const { return m_frames; }
    // Assigning the frames there are already tells no one.
    void setFrames(Frames frames);
    void setFrame(const QUuid& id, const QRectF& frame);
    void removeFrame(const QUuid& id);
    // The groups of rows, top to bottom.
    std::vector<QRectF> groups() const;

    // Makes `form` the space its rows are measured in: its rows' probes report here.
    static GroupRows* install(QWidget& form);
    // The rows of the nearest form `widget` lies in, and that form; none outside any form.
    static GroupRows* of(const QWidget& widget, QWidget** form = nullptr);

signals:
    void framesChanged();

private:
    Frames m_frames;
};

}  // namespace quorlen
