#pragma once

#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace quorlen {

class PostsController;

// A post's other front-matter fields, as its summary card lists them: everything but the
// title, the date, the draft mark and the site's working-note field, lists joined with ", ",
// empty values left out, each key made a label ("cover_image" is "Cover image").
namespace PostFields {

struct Field {
    QString label;
    QString value;
    bool operator==(const Field&) const = default;
};

// Reads the post's file; an unreadable file or one without front matter gives nothing.
std::vector<Field> of(const Post& post, const HugoSite& site, const PostsController& posts);
std::vector<Field> of(QStringView text, QStringView noteField);
QString label(QStringView key);

}  // namespace PostFields
}  // namespace quorlen
