/*
 * Saves an image from a copied entry into a site's draft post: it lists the drafts, works out
 * where the image goes and what Markdown links it, then writes the files. A form opens with
 * startSaveToPost, fills itself from postChoices, suggestedName and plan, and hands the finished
 * plan to saveToPost. That reads and checks everything first and then passes one batch of changes
 * to writeChanges, which waits for the answer. Refusals, the open form and running writes are
 * members shared with the other forms, so each change of them is followed by savingChanged.
 */
#include "Clipboard/ClipboardController.h"
#include "Clipboard/PostImageBytes.h"
#include "Model/OffThread.h"
#include "Scan/Sha256.h"
#include "Sites/PostImages.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QPointer>

#include <algorithm>

namespace quorlen {

namespace {

// The switch has no default, so the compiler can warn when a new system is added without a case
// here.
PostImages::System systemOf(SiteSystem system)
{
    switch (system) {
        case SiteSystem::hugo:
            return PostImages::System::hugo;
        case SiteSystem::markdown:
            return PostImages::System::markdown;
        case SiteSystem::jekyll:
            return PostImages::System::jekyll;
        case SiteSystem::hexo:
            return PostImages::System::hexo;
        case SiteSystem::eleventy:
            return PostImages::System::eleventy;
        case SiteSystem::astro:
            return PostImages::System::astro;
    }
    // Reached only by a value outside the enumerators; a function that returns a value still needs
    // an answer for it.
    return PostImages::System::markdown;
}

// Pairs each post's path with its modified time, the form in which both the lookup of a learned
// rule and the learning itself take a site's posts.
QList<LearnedImageRules::PostFile> postFiles(const HugoSite& site)
{
    QList<LearnedImageRules::PostFile> files;
    files.reserve(qsizetype(site.posts.size()));
    for (const Post& post : site.posts) files.append({post.file.path, post.modified});
    return files;
}

// A copy can hold its image directly or along with copied files. Text and other media give none,
// which is how the callers tell that there is nothing to save.
std::optional<ClipImage> imageOf(const ClipboardEntry& entry)
{
    if (!entry.media) return std::nullopt;
    if (const auto* image = std::get_if<ClipImage>(&*entry.media)) return *image;
    if (const auto* files = std::get_if<ClipFiles>(&*entry.media)) return files->image;
    return std::nullopt;
}

const QString unreadableImage = QStringLiteral("Couldn't read the image to save it.");

}  // namespace

// One set of learned rules for the whole process, made at the first call and shared by the
// controllers. It is static because the worker in imageRule uses it without touching a controller.
LearnedImageRules& ClipboardController::learnedRules()
{
    static LearnedImageRules rules;
    return rules;
}

// Builds the list once for each scope and snapshot and keeps it in m_drafts. The returned
// reference points into that vector, so it must not be held across another call, which may erase
// or append lists; postChoices copies for that reason.
const std::vector<ClipboardController::PostChoice>& ClipboardController::drafts(
    const std::optional<RootPath>& scope) const
{
    const auto now = snapshot();
    for (auto it = m_drafts.begin(); it != m_drafts.end();) {
        // Lists made from another snapshot are dropped on the way, so after a new snapshot the old
        // ones don't pile up. The weak pointer also lets a replaced snapshot be freed while its
        // list is still here.
        if (it->of.expired() || it->of.lock() != now) {
            it = m_drafts.erase(it);
        } else if (it->scope == scope) {
            return it->choices;
        } else {
            ++it;
        }
    }
    Drafts made{now, scope, {}};
    if (now) {
        for (const HugoSite& site : now->sites()) {
            // A site counts when there is no scope, when it lies inside the scope, or when the
            // history files it under exactly that scope although it lies elsewhere.
            const bool kept =
                !scope || scope->contains(site.ref) || m_history.filed(site.ref) == scope;
            if (!kept) continue;
            // The choices of one site share a single copy of it, which stays alive as long as any
            // choice does, even after the snapshot has gone.
            auto shared = std::make_shared<const HugoSite>(site);
            for (const Post& post : shared->drafts()) made.choices.push_back({shared, post});
        }
        // Newest first; the stable sort leaves posts with equal times in the order of their site.
        std::ranges::stable_sort(made.choices, [](const PostChoice& a, const PostChoice& b) {
            return a.post.modified.value_or(QDateTime()) > b.post.modified.value_or(QDateTime());
        });
    }
    m_drafts.push_back(std::move(made));
    return m_drafts.back().choices;
}

// The image is tested first, so a copy without one never causes the drafts to be gathered.
bool ClipboardController::offersSaveToPost(const Entry& entry,
                                           const std::optional<RootPath>& scope) const
{
    return imageOf(entry) && !drafts(scope).empty();
}

// Only one of the capture, save and post forms is open at a time, so opening this one closes the
// others and drops a refusal left from before.
void ClipboardController::startSaveToPost(const Entry& entry)
{
    m_refusal.reset();
    m_capturing.reset();
    m_saving.reset();
    m_savingToPost = entry.id;
    emit savingChanged();
}

// Silent when the form is already closed, so that a needless close causes no redraw.
void ClipboardController::closeSaveToPost()
{
    if (!m_savingToPost) return;
    m_savingToPost.reset();
    emit savingChanged();
}

// Puts the drafts for which isFocus holds in front and keeps newest first within both groups. With
// drafts A, B, C and only C in focus the order becomes C, A, B. Without a function the order stays
// as drafts made it.
std::vector<ClipboardController::PostChoice> ClipboardController::postChoices(
    const std::optional<RootPath>& scope, const std::function<bool(const RootPath&)>& isFocus) const
{
    std::vector<PostChoice> choices = drafts(scope);
    if (isFocus)
        std::ranges::stable_partition(
            choices, [&](const PostChoice& choice) { return isFocus(choice.post.file); });
    return choices;
}

// Answers at once with what is known, from three sources handed to siteRule: the folder set for
// the site, the rule learned from its posts and the default of its system. While nothing is
// learned yet the answer is provisional, and imageRulesChanged tells the form to ask again.
ClipboardController::ImageRule ClipboardController::imageRule(const HugoSite& site) const
{
    const bool hugo = site.system == SiteSystem::hugo;
    const auto files = postFiles(site);
    // The null character keeps root and path apart: without it root "a" with path "bc" and root
    // "ab" with path "c" would give the same key.
    const QString key = site.ref.root + QChar(0) + site.ref.path;
    auto learned = learnedRules().cached(key, files);
    if (!learned) {
        // Reading up to thirty posts is slow: the answer comes later and the form redraws.
        if (!m_learning.contains(key)) {
            // Marks the site as being learned, so that the redraws in the meantime don't start the
            // same reading again. The mark goes when the answer arrives.
            m_learning.insert(key);
            // Looked up here because the worker must not use the controller: it gets copies of
            // everything it needs.
            const QString folder = rootFolder(site.ref.root);
            auto* self = const_cast<ClipboardController*>(this);
            OffThread::then(
                self,
                [key, files, hugo, folder] {
                    return learnedRules().learnedRule(
                        key, files, hugo, [&](const QString& path) -> std::optional<QString> {
                            // An unknown root has no folder, and joining the path to an empty one
                            // would read from the top of the file system.
                            if (folder.isEmpty()) return std::nullopt;
                            QFile file(folder + u'/' + path);
                            if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
                            return QString::fromUtf8(file.readAll());
                        });
                },
                [self, key](const LearnedImageRules::Learned&) {
                    // The learned value itself is not used here: the signal leads to a new call,
                    // which finds it through cached.
                    self->m_learning.remove(key);
                    emit self->imageRulesChanged();
                });
        }
        // Stands in until the posts are read: no learned rule, and for Hugo a guess about bundles
        // from the paths alone, which needs no file access.
        QStringList paths;
        for (const auto& file : files) paths.append(file.path);
        learned = LearnedImageRules::Learned{std::nullopt, hugo && PostImages::usesBundles(paths)};
    }
    const auto set = imageFolder(site.ref);
    const QString fallback = PostImages::defaultRule(systemOf(site.system), site.postAssets);
    ImageRule answer;
    answer.rule = PostImages::siteRule(set, learned->rule, fallback);
    answer.learned = learned->rule.has_value();
    // A folder setting of blanks only doesn't count as set.
    answer.setting = set && !set->trimmed().isEmpty();
    // For Hugo an empty rule also means bundles, whatever the posts showed.
    answer.bundles = learned->bundles || (hugo && answer.rule.isEmpty());
    return answer;
}

// Works out the whole save without writing: the image's place, the Markdown that links it and,
// when the post must become a folder post, its new place. None when PostImages finds no plan.
// Paths in the result belong to the post's root, so image and post end up under the same one.
std::optional<ClipboardController::SavePlan> ClipboardController::plan(const PostChoice& choice,
                                                                       const ClipImage& image,
                                                                       const QString& name,
                                                                       const QString& alt,
                                                                       bool folderPost) const
{
    const HugoSite& site = *choice.site;
    const ImageRule rule = imageRule(site);
    const PostImages::Site facts{systemOf(site.system), site.ref.path, site.staticDir,
                                 site.postAssets};
    const auto planned =
        PostImages::plan(facts, choice.post.file.path, name, PostImageBytes::extension(image),
                         rule.rule, rule.bundles, folderPost);
    if (!planned) return std::nullopt;
    const QString root = choice.post.file.root;
    SavePlan out{RootPath{root, planned->image}, PostImages::markdown(alt, planned->link),
                 std::nullopt, planned->rule};
    if (planned->folderPost) out.folderPost = RootPath{root, *planned->folderPost};
    return out;
}

// Proposes a file name from the post's slug that is still free in the target folder. A plan is
// made with the bare slug as name only to learn that folder; without a plan or a root folder the
// answer is the slug with "-1", unchecked.
QString ClipboardController::suggestedName(const PostChoice& choice, const ClipImage& image,
                                           bool folderPost) const
{
    const QString slug = PostImages::slug(choice.post.file.path);
    const auto planned = plan(choice, image, slug, QString(), folderPost);
    const QString root = rootFolder(choice.post.file.root);
    if (!planned || root.isEmpty()) return slug + QStringLiteral("-1");
    const QString path = planned->image.path;
    const qsizetype slash = path.lastIndexOf(u'/');
    // For "static/img/trip.png" the last slash is at 10, which leaves "static/img" below the root;
    // a path without a slash means the root folder itself.
    const QString folder = slash < 0 ? root : root + u'/' + path.left(slash);
    QSet<QString> taken;
    for (const QString& name :
         QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        taken.insert(name.toLower());
    return PostImages::suggestedName(slug, PostImageBytes::extension(image), taken);
}

// Everything that can fail before writing, rendering the image and reading the post, comes before
// the first change is handed over, so a refusal here leaves the files untouched. A second call
// while the entry's write is running does nothing.
void ClipboardController::saveToPost(const Entry& entry, const PostChoice& choice,
                                     const SavePlan& plan)
{
    if (writing(entry.id)) return;
    const auto image = imageOf(entry);
    const auto bytes = image ? PostImageBytes::render(*image) : std::nullopt;
    if (!bytes) {
        m_refusal = std::pair(entry.id,
                              RefusalText{unreadableImage, std::nullopt, std::nullopt, false, {}});
        emit savingChanged();
        return;
    }
    std::vector<FileChange> changes;
    if (plan.folderPost) {
        const RootPath& post = choice.post.file;
        const QString root = rootFolder(post.root);
        QFile file(root + u'/' + post.path);
        if (root.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            const QString name = post.path.mid(post.path.lastIndexOf(u'/') + 1);
            m_refusal =
                std::pair(entry.id, RefusalText{QStringLiteral("Couldn't read ") + name +
                                                    QStringLiteral(" to make it a folder post."),
                                                std::nullopt,
                                                std::nullopt,
                                                false,
                                                {}});
            emit savingChanged();
            return;
        }
        const QByteArray text = file.readAll();
        // The post is written at its new place as read here: the writer refuses the move when
        // an edit reached it in between, rather than drop the edit with the old file.
        changes.emplace_back(post, FileChange::Remove{sha256(text)});
        // The new post gets the very bytes that were hashed, so the text moves unchanged whatever
        // its encoding.
        changes.emplace_back(*plan.folderPost, FileChange::CreateData{text});
    }
    // The image goes in the same batch as the post's move, not in a write of its own.
    changes.emplace_back(plan.image, FileChange::CreateData{*bytes});
    m_refusal.reset();
    // Copied out because the callback runs after this call has returned, when the entry, choice
    // and plan passed by reference may be gone.
    const QUuid id = entry.id;
    const QString title = choice.post.title;
    const QString markdown = plan.markdown;
    const auto project = entry.project;
    writeChanges(id, QStringLiteral("Save to Post"), std::move(changes),
                 [this, id, title, markdown, project] {
                     m_savingToPost.reset();
                     setExpanded(std::nullopt);
                     // Looked up again by id, since the copy may have left the history while the
                     // write ran.
                     if (auto* saved = stored(id)) saved->savedTo = title;
                     writeOwn(plainItem(markdown, project));
                     Entry copy =
                         Entry::make(markdown, markdown, false, m_clock.now(), project, settings());
                     copy.madeBy = QStringLiteral("Save to Post");
                     add(std::move(copy));
                     // The mark names this one save among the triage undos, so that the undo below
                     // removes its own record and no other.
                     const QUuid mark = QUuid::createUuid();
                     m_history.triageUndos.emplace_back(mark, m_clock.now());
                     // The undo step changes only the history's records, not the files. It holds a
                     // QPointer because it may run after the controller is gone.
                     recordAppSide(true, [self = QPointer(this), mark, id] {
                         if (!self) return;
                         std::erase_if(self->m_history.triageUndos,
                                       [&](const auto& undo) { return undo.first == mark; });
                         if (auto* saved = self->stored(id)) saved->savedTo.reset();
                         emit self->entriesChanged();
                     });
                 });
}

// Hands the changes over as one action and calls `written` only when they were carried out. On a
// refusal the form stays open with the reason, if there is a text for it. Callers clear m_refusal
// beforehand, as nothing here does.
void ClipboardController::writeChanges(const QUuid& id, const QString& title,
                                       std::vector<FileChange> changes,
                                       std::function<void()> written)
{
    if (!performing) {
        emit savingChanged();
        return;
    }
    // Marked before anyone is told, so that a form redrawn now shows the write under way.
    m_writing.insert(id);
    emit savingChanged();
    OffThread::answered(performing(title, changes), this,
                        [this, id, written](std::expected<qint64, WriteRefusal> answer) {
                            // Cleared for success and refusal alike; otherwise writing(id) would
                            // block each later attempt for this entry.
                            m_writing.remove(id);
                            if (answer) {
                                written();
                            } else if (auto text = refusalText(answer.error())) {
                                m_refusal = std::pair(id, *text);
                            }
                            emit savingChanged();
                        });
}

}  // namespace quorlen
