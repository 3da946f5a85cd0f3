/*
 * Exercises the card widgets through synthetic mouse clicks and checks geometry, text and state
 * afterwards, along with the static helpers that parse text and build outlines. Answers are Choice
 * values whose actions write to locals of the test, so a click shows up as a changed number.
 * Animated cards run on SteppedTimers, where time moves when the test calls advance, which makes
 * mid-motion states repeatable. The hint test also joins ObsidianHint, Preferences and the card,
 * to show that one answer clears the card and is remembered.
 */
#include "../Panel/SteppedTimers.h"

#include "Cards/ChoiceButton.h"
#include "Cards/ChoiceRow.h"
#include "Cards/DashedCard.h"
#include "Cards/ObsidianHintCard.h"
#include "Cards/SuggestionCard.h"
#include "Cards/SuggestionText.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/Preferences.h"
#include "Open/ObsidianHint.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/Tween.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;
using TextRun = SuggestionText::Run;
using Runs = std::vector<TextRun>;

namespace {

// Each answer writes its own number, 1 to 3, through the pointer, so 0 still means that nothing
// ran. The int must outlive the choices, since the actions keep its address.
std::vector<Choice> answers(int* chosen)
{
    const auto answer = [chosen](const QString& title, int n) {
        Choice made;
        made.title = title;
        made.action = [chosen, n] { *chosen = n; };
        return made;
    };
    return {answer(u"Not Now"_s, 1), answer(u"Ignore These Folders"_s, 2),
            answer(u"Read as One Project"_s, 3)};
}

TEST(ChoiceRowTest, aRowThatDoesNotFitBecomesARightAlignedColumn)
{
    int chosen = 0;
    ChoiceRow row(answers(&chosen), true);
    // The 40 spare pixels separate right alignment from a plain fit: the last button must still
    // end at the row's edge.
    row.resize(row.sizeHint().width() + 40, 24);
    row.show();
    EXPECT_FALSE(row.isColumn());
    EXPECT_EQ(row.buttons().back()->geometry().right(), row.width() - 1);
    // QRect::right() is the last pixel inside the rectangle, so the extra 1 is subtracted to get
    // the real gap of 14.
    EXPECT_EQ(row.buttons()[1]->geometry().left() - row.buttons()[0]->geometry().right() - 1, 14);

    // One pixel less than the one-line hint is enough to stack the answers. Three buttons of 24
    // with two gaps of 6 make 84, the height heightForWidth has to give.
    row.resize(row.sizeHint().width() - 1, row.heightForWidth(row.sizeHint().width() - 1));
    EXPECT_TRUE(row.isColumn());
    EXPECT_EQ(row.height(), 3 * 24 + 2 * 6);
    for (QAbstractButton* b : row.buttons()) EXPECT_EQ(b->geometry().right(), row.width() - 1);
    EXPECT_EQ(row.buttons()[1]->geometry().top() - row.buttons()[0]->geometry().bottom() - 1, 6);

    QTest::mouseClick(row.buttons()[2], Qt::LeftButton);
    EXPECT_EQ(chosen, 3);
}

TEST(ChoiceRowTest, aClickBetweenTheAnswersReachesNothingBehind)
{
    int chosen = 0;
    SuggestionCard card(u"This looks like a **project**"_s, u"Because."_s, answers(&chosen));
    card.resize(520, 120);
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, 14));
    ASSERT_TRUE(card.open());
    QCoreApplication::processEvents();
    ChoiceRow* row = card.choiceRow();
    ASSERT_FALSE(row->isColumn());
    const QRect first = row->buttons()[0]->geometry();
    // The gap covers right + 1 to right + 14, so right + 7 lies between the two buttons and hits
    // the row itself.
    const QPoint gap(first.right() + 7, first.center().y());
    QTest::mouseClick(row, Qt::LeftButton, {}, gap);
    EXPECT_TRUE(card.open());
    EXPECT_EQ(chosen, 0);
    // The same card still folds when clicked directly, which shows that the row kept the previous
    // click from it.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(card.open());
}

TEST(SuggestionCardTest, aClickOpensAndFoldsItUnderItsSpringOrAtOnceWithReducedMotion)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "motion");
        support::SteppedTimers timers;
        QWidget panel;
        // The motion source is set on the panel before the card is created as its child, so the
        // card runs on the stepped timers and reads this pass's reduce value.
        MotionEnvironment::set(&panel, timers, [reduce] { return reduce; });
        int chosen = 0;
        auto* card = new SuggestionCard(u"This looks like a **project**"_s, u"Because."_s,
                                        answers(&chosen), &panel);
        card->setFixedWidth(520);
        panel.show();
        const int folded = card->heightForWidth(520);
        card->setOpen(true);
        const int open = card->heightForWidth(520);
        // setOpen lands without animation: the height is back at folded with no timer step in
        // between. That is how both end heights are measured before the click and toggle(), which
        // do animate.
        card->setOpen(false);
        ASSERT_LT(folded, open);
        EXPECT_EQ(card->heightForWidth(520), folded);
        EXPECT_FALSE(card->choiceRow()->isVisibleTo(card));

        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(20, 14));
        EXPECT_TRUE(card->open());
        timers.advance(48ms);
        EXPECT_TRUE(card->choiceRow()->isVisibleTo(card));
        if (reduce) {
            // Its room at once; the reason and answers fade in.
            EXPECT_EQ(card->openness(), 1);
            EXPECT_EQ(card->heightForWidth(520), open);
        } else {
            EXPECT_GT(card->openness(), 0);
            EXPECT_LT(card->openness(), 1);
            EXPECT_GT(card->heightForWidth(520), folded);
            EXPECT_LT(card->heightForWidth(520), open);
        }
        // The fade runs in both modes, so after 48 ms the opacity is strictly between its ends
        // even where the height has already jumped.
        EXPECT_GT(card->reasonOpacity(), 0);
        EXPECT_LT(card->reasonOpacity(), 1);
        // Added to the 48 ms already spent, a full spring duration takes the motion past its end,
        // so exact end values can be compared.
        timers.advance(Tween::springDuration);
        EXPECT_FALSE(card->moving());
        EXPECT_EQ(card->heightForWidth(520), open);
        EXPECT_EQ(card->reasonOpacity(), 1);

        card->toggle();
        EXPECT_FALSE(card->open());
        timers.advance(48ms);
        EXPECT_LT(card->reasonOpacity(), 1);
        // Folding under reduced motion keeps the room while they fade.
        if (reduce)
            EXPECT_EQ(card->heightForWidth(520), open);
        else
            EXPECT_LT(card->heightForWidth(520), open);
        timers.advance(Tween::springDuration);
        EXPECT_FALSE(card->moving());
        EXPECT_EQ(card->heightForWidth(520), folded);
        EXPECT_FALSE(card->choiceRow()->isVisibleTo(card));
        // A finished card must leave no timer pending, or it would keep waking up while at rest.
        EXPECT_EQ(timers.waiting(), 0);
    }
}

TEST(ChoiceRowTest, anAnswerWithAnActionRunsItEvenWithAMenuAndOnlyAMenuAnswerDropsDown)
{
    int acted = 0;
    int shown = 0;
    // Builds a new menu per call and counts aboutToShow, so shown counts menus that opened, not
    // menus that were made.
    const auto menu = [&shown] {
        auto made = std::make_unique<QMenu>();
        made->addAction(u"Tomorrow"_s);
        QObject::connect(made.get(), &QMenu::aboutToShow, [&shown] { ++shown; });
        return made;
    };
    // With both an action and a menu, the row's button runs the action and carries no arrow. The
    // empty action in the next choice is what makes its button a drop-down.
    Choice both{u"Skip"_s, [&acted] { ++acted; }, true, std::nullopt, menu};
    Choice menuOnly{u"Snooze"_s, {}, true, std::nullopt, menu};
    ChoiceRow row({both, menuOnly}, true);
    row.resize(row.sizeHint());
    row.show();
    ASSERT_EQ(row.buttons().size(), 2u);
    EXPECT_EQ(row.buttons()[0]->text(), u"Skip"_s);
    QTest::mouseClick(row.buttons()[0], Qt::LeftButton);
    EXPECT_EQ(acted, 1);
    EXPECT_EQ(shown, 0);

    EXPECT_EQ(row.buttons()[1]->text(), u"Snooze \u25BE"_s);
    QTest::mouseClick(row.buttons()[1], Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(acted, 1);
    // The menu is still open after the click. The active popup is asked for again after each close
    // because another one may take its place.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;
         popup = QApplication::activePopupWidget())
        popup->close();
}

TEST(ObsidianHintCardTest, theCardFollowsTheHintAndEitherAnswerSendsItAwayForGood)
{
    QTemporaryDir dir;
    // Settings live in the temporary folder, so the remembered answer starts unset and leaves the
    // user's own settings alone. The folder is declared first and therefore outlives the
    // preferences.
    Preferences preferences(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(dir.filePath(u"settings.json"_s))),
        Preferences::System{});
    QList<QUrl> opened;
    // The opener records the address instead of launching a browser.
    ObsidianHint hint(preferences, [&opened](const QUrl& url) { opened << url; });
    QWidget page;
    auto* card = new ObsidianHintCard(hint, &page);
    page.resize(380, 200);
    page.show();
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->card(), nullptr);

    hint.offer();
    ASSERT_NE(card->card(), nullptr);
    EXPECT_TRUE(card->isVisible());
    SuggestionCard* shown = card->card();
    EXPECT_FALSE(shown->open());
    EXPECT_TRUE(shown->textLabel()->text().contains(u"Open notes at their line with "_s));
    EXPECT_TRUE(shown->textLabel()->text().contains(u"Quorlen for Obsidian"_s));
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(shown->open());
    // This reference belongs to the card being shown. Once an answer is clicked card() is null, so
    // neither it nor shown is used after that.
    const auto& buttons = shown->choiceRow()->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), u"Not Now"_s);
    EXPECT_EQ(buttons[1]->text(), u"Get Plugin"_s);
    EXPECT_EQ(buttons[1]->toolTip(), u"Open the Quorlen for Obsidian page"_s);

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_FALSE(hint.showing());
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(card->card(), nullptr);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(preferences.obsidianHintDone());
    // The stored answer makes a later offer a no-op, so no new card is built.
    hint.offer();
    EXPECT_EQ(card->card(), nullptr);
}

TEST(ChoiceButtonTest, aMenuAnswerOpensItsMenuAndAPlainOneActs)
{
    int acted = 0;
    Choice plain;
    plain.title = u"Not Now"_s;
    plain.action = [&acted] { ++acted; };
    ChoiceButton button(plain);
    button.show();
    EXPECT_EQ(button.text(), u"Not Now"_s);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(acted, 1);

    int shown = 0;
    // The copy keeps the plain action, so this choice has both. ChoiceButton opens the menu and
    // acted stays at 1, whereas ChoiceRow runs the action for such a choice.
    Choice menu = plain;
    menu.title = u"Open In"_s;
    menu.menu = [&shown] {
        auto made = std::make_unique<QMenu>();
        made->addAction(u"Zed"_s);
        QObject::connect(made.get(), &QMenu::aboutToShow, [&shown] { ++shown; });
        return made;
    };
    ChoiceButton dropDown(menu);
    dropDown.show();
    EXPECT_EQ(dropDown.text(), u"Open In \u25BE"_s);
    QTest::mouseClick(&dropDown, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(acted, 1);
}

TEST(DashedCardTest, cornersAreAtMostHalfTheInsetSide)
{
    // The outline is inset by half a pixel on each side. Height 20 leaves 19, so the radius is
    // capped at 9.5; width 12 leaves 11 and gives 5.5. At 100 by 60 the cap is 29.5, so the
    // requested 12 stands.
    EXPECT_DOUBLE_EQ(DashedCard::corner(QRectF(0, 0, 100, 20), 12), 9.5);
    EXPECT_DOUBLE_EQ(DashedCard::corner(QRectF(0, 0, 12, 100), 12), 5.5);
    EXPECT_DOUBLE_EQ(DashedCard::corner(QRectF(0, 0, 100, 60), 12), 12);
}

TEST(DashedCardTest, eachSideIsAStrokeOfItsOwn)
{
    const auto sides = DashedCard::sides(QRectF(0, 0, 100, 60), 12);
    // With the inset of 0.5 and a radius of 12, straight edges run from y 12.5 to 47.5. The first
    // and last strokes start on the left edge at those heights, so they carry the corners.
    const std::array<QPointF, 4> starts{QPointF(0.5, 12.5), QPointF(0.5, 12.5), QPointF(99.5, 12.5),
                                        QPointF(0.5, 47.5)};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(sides[i].elementAt(0).type, QPainterPath::MoveToElement);
        EXPECT_EQ(QPointF(sides[i].elementAt(0)), starts[i]);
        // A second MoveTo would split the side into two strokes, so only the first element may be
        // one.
        for (int e = 1; e < sides[i].elementCount(); ++e)
            EXPECT_NE(sides[i].elementAt(e).type, QPainterPath::MoveToElement);
    }
}

TEST(DashedCardTest, theDashRestartsOnEverySide)
{
    QImage image(100, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DashedCard::draw(painter, QRectF(0, 0, 100, 60), 12, Qt::black);
    painter.end();
    // Both sides start at y 12.5 with 4 on and 3 off: drawn through row 15, clear at 17 and 18.
    for (int x : {0, 99}) {
        // Columns 0 and 99 hold the strokes centred on x 0.5 and 99.5. The first dash ends at 16.5
        // and the next covers 19.5 to 23.5, so row 21 is drawn again.
        EXPECT_GT(qAlpha(image.pixel(x, 14)), 200) << x;
        EXPECT_EQ(qAlpha(image.pixel(x, 17)), 0) << x;
        EXPECT_EQ(qAlpha(image.pixel(x, 18)), 0) << x;
        EXPECT_GT(qAlpha(image.pixel(x, 21)), 200) << x;
    }
}

TEST(SuggestionTextTest, onlyDoubleAsterisksAreRead)
{
    EXPECT_EQ(SuggestionText::runs(u"plain words"_s), (Runs{{u"plain words"_s, false}}));
    EXPECT_EQ(SuggestionText::runs(u"Open with **Quorlen for Obsidian**"_s),
              (Runs{{u"Open with "_s, false}, {u"Quorlen for Obsidian"_s, true}}));
    // A marker without a partner is ordinary text. In the next case the first pair is consumed and
    // the unmatched one stays in the following run.
    EXPECT_EQ(SuggestionText::runs(u"a ** b"_s), (Runs{{u"a ** b"_s, false}}));
    EXPECT_EQ(SuggestionText::runs(u"**a** and **b"_s),
              (Runs{{u"a"_s, true}, {u" and **b"_s, false}}));
    EXPECT_EQ(SuggestionText::runs(u"[x](https://example.com) *y*"_s),
              (Runs{{u"[x](https://example.com) *y*"_s, false}}));
}

TEST(SuggestionTextTest, aNameWithMarkupStaysAsWritten)
{
    const QString name = u"**[evil](https://example.com)**<b>"_s;
    // The name holds double asterisks of its own, which would end the emphasis early if inserted
    // raw. name() has to encode them so that runs() gives back the exact original as one
    // emphasised run.
    const QString text = u"Read **"_s + SuggestionText::name(name) + u"** as a project"_s;
    EXPECT_EQ(SuggestionText::runs(text),
              (Runs{{u"Read "_s, false}, {name, true}, {u" as a project"_s, false}}));
    const QString html = SuggestionText::html(text, Qt::black, QFont());
    EXPECT_FALSE(html.contains(u"<a"_s));
    // The tag from the name must come out escaped. This check also means html() can't mark
    // emphasis with a bare b tag.
    EXPECT_FALSE(html.contains(u"<b>"_s));
    EXPECT_TRUE(html.contains(u"&lt;b&gt;"_s));
}

}  // namespace
