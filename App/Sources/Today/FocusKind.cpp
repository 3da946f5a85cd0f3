/*
 * Maps a focus's facts and its surroundings to choices of drawing, box, click and help text. The
 * functions are pure, and in each the first matching test wins, so the order of tests is part of
 * the result.
 */
#include "Today/FocusKind.h"

namespace quorlen {

namespace {

bool hasTests(const std::optional<FileFocusFacts>& facts)
{
    return facts && facts->tests.has_value();
}

}  // namespace

FocusKind::Body FocusKind::body(const std::optional<FileFocusFacts>& facts)
{
    return hasTests(facts) ? Body::fileRow : Body::slim;
}

FocusKind::Box FocusKind::box(const std::optional<FileFocusFacts>& facts, bool post, bool posts)
{
    // Comes before the tests check, so a post with failed tests still gets the publish box.
    if (post && posts) return Box::publish;
    // The failed tests' row is the whole body and has no box of its own.
    if (hasTests(facts)) return Box::none;
    if (facts && facts->p0s) return Box::spacer;
    if (!facts) return Box::marker;
    return Box::stack;
}

FocusKind::Click FocusKind::click(const std::optional<FileFocusFacts>& facts, const Around& around)
{
    if (around.post && around.posts && around.state && !around.inDetail) return Click::postPage;
    // Checked before the detail page: a project focus without a project does nothing rather than
    // open a detail. A post skips this and the next test, ending in `toggleCard`.
    if (!around.post && facts && facts->isProject() && around.state)
        return around.project ? Click::projectPage : Click::nothing;
    if (!around.post && !hasTests(facts) && around.state) return Click::detail;
    return Click::toggleCard;
}

QString FocusKind::help(const std::optional<FileFocusFacts>& facts, bool post)
{
    if (post) return QStringLiteral("Open the post's detail");
    if (!facts || !facts->isProject()) return QStringLiteral("Open the focus's detail");
    return QStringLiteral("Open the project's page");
}

}  // namespace quorlen
