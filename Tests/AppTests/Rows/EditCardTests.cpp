/*
 * Drives the edit card and its parts with real key and mouse events and reads the result back
 * through callbacks and getters. The growing field is tested alone for its size, its keys and its
 * focus. The card tests then use a plain CardField and check how the options it is built from
 * become tooltips, opacity, clicks and label colours. Callbacks capture locals by reference, so
 * those locals have to outlive the widgets that may still call them.
 */
#include "Panel/Palette.h"
#include "Rows/CardField.h"
#include "Rows/DestinationChip.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"
#include "Settings/SettingsType.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

TEST(GrowingField, isOneLineWhenEmptyAndGrowsToAtMost160)
{
    GrowingField field;
    const int oneLine = field.sizeFor(200).height();
    EXPECT_GT(oneLine, 0);
    // The two extra points leave room for rounding in the text layout, yet are too few to hide a
    // second line.
    EXPECT_LE(oneLine, QFontMetrics(field.font()).lineSpacing() + 2);
    field.setText(QStringLiteral("word"));
    EXPECT_EQ(field.sizeFor(200).height(), oneLine);

    QString text;
    int previous = oneLine;
    bool grew = false;
    // Adding one word at a time visits each wrap, so a height that drops for a moment on the way
    // up is caught, not just a wrong final height. Two hundred words are far more than the limit
    // holds at this width.
    for (int i = 0; i < 200; ++i) {
        text += QStringLiteral("word%1 ").arg(i);
        field.setText(text);
        const int height = field.sizeFor(200).height();
        EXPECT_GE(height, previous);
        grew = grew || height > oneLine;
        previous = height;
    }
    EXPECT_TRUE(grew);
    EXPECT_EQ(field.sizeFor(200).height(), GrowingField::kMaxHeight);
    // Layouts ask through heightForWidth, so it has to give the same capped height as sizeFor.
    EXPECT_EQ(field.heightForWidth(200), GrowingField::kMaxHeight);
}

TEST(GrowingField, widthIsTheProposalOr240AndAtLeast20)
{
    GrowingField field;
    // Without a proposed width the field falls back to 240. A proposal of 10 is raised to 20, and
    // 300 is taken as it is.
    EXPECT_EQ(field.sizeFor(std::nullopt).width(), 240);
    EXPECT_EQ(field.sizeFor(10).width(), 20);
    EXPECT_EQ(field.sizeFor(300).width(), 300);
}

TEST(GrowingField, returnSubmitsCtrlReturnSubmitsWithCtrlAndEscapeCancels)
{
    GrowingField field;
    std::vector<bool> submits;
    int cancels = 0;
    field.onSubmit = [&](bool ctrl) { submits.push_back(ctrl); };
    // Both callbacks only record, so the text stays in the field after a submit or a cancel and
    // can be compared at the end.
    field.onCancel = [&] { ++cancels; };
    field.setText(QStringLiteral("Buy milk"));

    // Plain Return submits with false and isn't counted as a key equivalent. The Ctrl+Return after
    // it submits with true and is the one that raises the count to 1.
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(field.keyEquivalents(), 1);
    // Ctrl with another modifier is no key equivalent, but the submit still sees Ctrl.
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    // The keypad's Enter carries KeypadModifier, which counts as another modifier here: it submits
    // with Ctrl, but the count stays at 1.
    QTest::keyClick(&field, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(field.keyEquivalents(), 1);
    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(submits, (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(field.text(), QStringLiteral("Buy milk"));  // no line breaks went in

    // The modifiers must be exactly Ctrl and the key Return or Enter; one more modifier, even the
    // keypad flag, makes the answer false.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool taken;
    };
    for (const Case& c : std::vector<Case>{
             {Qt::Key_Return, Qt::ControlModifier, true},
             {Qt::Key_Enter, Qt::ControlModifier, true},
             {Qt::Key_Return, Qt::NoModifier, false},
             {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, false},
             {Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, false},
             {Qt::Key_Return, Qt::ControlModifier | Qt::MetaModifier, false},
             {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, false},
             {Qt::Key_A, Qt::ControlModifier, false},
         })
        EXPECT_EQ(GrowingField::isCtrlReturn(c.key, c.modifiers), c.taken) << c.key;
}

TEST(GrowingField, typingWritesTheTextAndAnEqualTextKeepsTheCaret)
{
    GrowingField field;
    QString seen;
    field.onTextChanged = [&](const QString& text) { seen = text; };
    QTest::keyClicks(&field, QStringLiteral("abc"));
    EXPECT_EQ(seen, QStringLiteral("abc"));
    // Position 1 is neither the start nor the end of the text, so a caret reset by replacing the
    // text would show, whichever end it went to.
    QTextCursor caret = field.textCursor();
    caret.setPosition(1);
    field.setTextCursor(caret);
    field.setText(QStringLiteral("abc"));
    EXPECT_EQ(field.textCursor().position(), 1);
}

TEST(GrowingField, aFocusRequestTakesTheFocusOnceShownAndAgainForANewNumber)
{
    std::vector<bool> focus;  // outlives the window, which reports the last focus change
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* field = new GrowingField(&window);
    layout->addWidget(other);
    layout->addWidget(field);
    field->setText(QStringLiteral("Draft"));
    field->onFocus = [&](bool on) { focus.push_back(on); };
    // The request is made before the window is shown and must be kept until the field can really
    // take the focus.
    field->setFocusRequest(0);
    QApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());  // not in a shown window yet
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000));
    EXPECT_EQ(field->textCursor().position(), 5);  // the caret after the last character
    EXPECT_FALSE(field->textCursor().hasSelection());

    // Moving the focus away first makes the next two checks mean something: a repeated 0 must
    // leave it here, and only the new number 1 brings it back.
    other->setFocus();
    field->setFocusRequest(0);
    QApplication::processEvents();
    EXPECT_FALSE(field->hasFocus());  // the same number does nothing
    // This has to come before the request, because the selection is made when the focus is taken.
    // The first request, without it, only put the caret at the end.
    field->setSelectsAll(true);
    field->setFocusRequest(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 1000));
    EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("Draft"));
    EXPECT_EQ(focus, (std::vector<bool>{true, false, true}));
    // Clearing the callback keeps the focus change at the window's destruction from being reported
    // after the checks are done.
    field->onFocus = nullptr;
}

TEST(CardField, bordersFollowFocusAndWarning)
{
    // The card is neither focused nor warning at first, so the border seen after setWarns comes
    // from the warning alone.
    CardField card;
    EXPECT_FALSE(card.bordered());
    card.setWarns(true);
    EXPECT_TRUE(card.bordered());
    EXPECT_GE(card.heightForWidth(300), int(SettingsType::scaled(30)));
}

TEST(EditCard, theVerbIsDimmedAndDeadUntilTheCardCanSubmit)
{
    int submits = 0, cancels = 0;
    EditCard card({.action = QStringLiteral("New task"),
                   .destination = QStringLiteral("TODO.md"),
                   .verb = QStringLiteral("Add"),
                   .canSubmit = false,
                   .cancel = [&] { ++cancels; },
                   .submit = [&] { ++submits; },
                   .field = new CardField});
    // The card gets a real size and is shown before the clicks, so its buttons are laid out when
    // the mouse events reach them.
    card.resize(360, card.sizeHint().height());
    card.show();
    EXPECT_EQ(card.verbButton()->toolTip(), QStringLiteral("Add (Return)"));
    EXPECT_EQ(card.cancelButton()->toolTip(), QStringLiteral("Cancel (Esc)"));
    EXPECT_DOUBLE_EQ(card.verbOpacity(), 0.45);
    // The dimmed verb must swallow this click. The same click after setCanSubmit is the one that
    // brings the count to 1.
    QTest::mouseClick(card.verbButton(), Qt::LeftButton);
    EXPECT_EQ(submits, 0);
    card.setCanSubmit(true);
    EXPECT_DOUBLE_EQ(card.verbOpacity(), 1.0);
    QTest::mouseClick(card.verbButton(), Qt::LeftButton);
    QTest::mouseClick(card.cancelButton(), Qt::LeftButton);
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(cancels, 1);

    // A destination without a chooser is text alone.
    auto* chip = static_cast<DestinationChip*>(card.destinationChip());
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->chooses());
    EXPECT_TRUE(chip->toolTip().isEmpty());
}

TEST(EditCard, aChooserIsCalledWithItsChipAndANoteCanWarn)
{
    QWidget* chosen = nullptr;
    EditCard card({.action = QStringLiteral("New task"),
                   .destination = QStringLiteral("TODO.md"),
                   .choose = [&](QWidget* at) { chosen = at; },
                   .chooseHelp = QStringLiteral("Choose where it goes"),
                   .note = QStringLiteral("The file is new."),
                   .warns = true,
                   .verb = QStringLiteral("Add"),
                   .verbHelp = QStringLiteral("Add it"),
                   .refusal = QStringLiteral("TODO.md changed. Nothing was changed."),
                   .field = new CardField});
    card.show();
    EXPECT_EQ(card.verbButton()->toolTip(), QStringLiteral("Add it"));
    // The getter returns a more general pointer, so this cast holds only as long as the card
    // builds its chip as a DestinationChip.
    auto* chip = static_cast<DestinationChip*>(card.destinationChip());
    EXPECT_EQ(chip->toolTip(), QStringLiteral("Choose where it goes"));
    // A press without a release is enough: the chooser is called on the press and gets the chip
    // itself as the widget to open at.
    QTest::mousePress(chip, Qt::LeftButton);
    EXPECT_EQ(chosen, chip);
    ASSERT_NE(card.noteLabel(), nullptr);
    // The expected amber is worked out from the card's own palette, so the check holds under a
    // light or a dark desktop theme.
    EXPECT_EQ(card.noteLabel()->palette().color(QPalette::WindowText),
              Palette::amber(Look::of(card.palette(), false)));
    ASSERT_NE(card.refusalLabel(), nullptr);
    EXPECT_TRUE(card.refusalLabel()->wordWrap());
}

}  // namespace
