#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace quorlen {

// Finds the links in a copy's text that may be opened with a click: web addresses of the http
// and https schemes, "mailto:" links and bare mail addresses (which open as "mailto:" links).
// Addresses of any other scheme ("ftp://", "file://") are read over whole, so nothing
// inside them is taken for a link, but they stay plain text; bare host names ("example.org",
// "www.example.org") are not links. Punctuation that ends a sentence or closes a bracket opened
// before the address is left out of it.
class LinkDetector {
public:
    struct Link {
        qsizetype start = 0;   // UTF-16 position in the text
        qsizetype length = 0;  // UTF-16 units
        QUrl url;

        qsizetype end() const { return start + length; }
        bool operator==(const Link&) const = default;
    };
    using Links = std::vector<Link>;

    // The live links of `text`, in text order, never overlapping.
    static Links find(QStringView text);
    // Whether a link of this URL's scheme may open from a copy: http, https and mailto, in
    // any letter case.
    static bool live(const QUrl& url);

    // `find` for the text, worked out once while the text is among the last few asked for: a
    // view that redraws asks again and again for the same copy, which may hold megabytes.
    std::shared_ptr<const Links> links(const QString& text);
    // The one detector the app's views share; the main thread's.
    static LinkDetector& shared();

    static constexpr std::size_t kept = 8;

private:
    struct Kept {
        QString text;
        std::shared_ptr<const Links> links;
    };
    std::deque<Kept> m_kept;  // the most recently asked first
};

}  // namespace quorlen
