#pragma once

#include "Clipboard/ReferenceFile.h"
#include "Panel/Clickable.h"

#include <functional>

class QLabel;

namespace quorlen {

// One saved section of a reference file: its title over one line of detail ("Copied" just
// after a click, an agent map's summary, or the first line with text). A click copies it.
class SavedRow final : public Clickable {
public:
    SavedRow(ReferenceFile::Item item, bool copied, std::function<void()> copy,
             QWidget* parent = nullptr);

    // The detail line for a section: its agent map's summary, else its first line with text.
    static QString detail(const QString& text);
    void setCopied(bool copied);
    const ReferenceFile::Item& item() const { return m_item; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* detailLabel() const { return m_detail; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void recolour();

    ReferenceFile::Item m_item;
    bool m_copied = false;
    QLabel* m_title;
    QLabel* m_detail;
};

}  // namespace quorlen
