#pragma once

#include "Clipboard/ClipboardController.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace quorlen {

class ItemSection;
class SavedRow;

// The "Saved" list of one reference file: its sections as rows that copy themselves back,
// under a heading that opens the file.
class SavedCard final : public QWidget {
public:
    SavedCard(RootPath project, std::vector<ReferenceFile::Item> items, bool allCopies,
              ClipboardController& clipboard, std::function<void(const RootPath&)> openFile,
              QWidget* parent = nullptr);

    ItemSection* section() const { return m_section; }
    std::vector<SavedRow*> rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();

    RootPath m_project;
    std::vector<ReferenceFile::Item> m_items;
    bool m_allCopies = false;
    ClipboardController& m_clipboard;
    std::function<void(const RootPath&)> m_openFile;
    ItemSection* m_section = nullptr;
    std::vector<SavedRow*> m_rows;
};

}  // namespace quorlen
