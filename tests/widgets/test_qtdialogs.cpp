// The desktop's message boxes: what Esc and the close button answer.

#include <QWidget>
#include <gtest/gtest.h>

#include "support/desktopboxes.h"

namespace {

using testsupport::clickButton;

// Yes/no boxes ignore Esc and the close button; a box offering Cancel, or only OK, takes that
// button's answer from them.
TEST(DesktopBoxes, EscAndTheCloseButtonNeverAnswerAYesNoQuestion)
{
    struct Case {
        int style;
        testsupport::BoxGesture gesture;
        int answer;  // 0: the box stays open until its own button
    };
    const Case cases[] = {
        {platform::vbYesNo | platform::vbQuestion, testsupport::pressEscape(), 0},
        {platform::vbYesNo, testsupport::closeButton(), 0},
        {platform::vbYesNoCancel | platform::vbQuestion, testsupport::pressEscape(), platform::vbCancel},
        {platform::vbOKCancel, testsupport::closeButton(), platform::vbCancel},
        {platform::vbOKOnly, testsupport::pressEscape(), platform::vbOK},
    };
    QWidget owner;
    platform::QtDialogs desktop(QStringLiteral("Tarnwick"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        // The No click after the gesture ends a box that the gesture left open.
        testsupport::BoxHand hand({c.gesture, clickButton(QMessageBox::No)});
        const int answer = desktop.msgBox(&owner, QStringLiteral("Go on?"), c.style, QString());
        // With answer 0 the No click closed the box, giving vbNo and using both gestures;
        // otherwise the gesture answered and left() counts the unused click as 1.
        EXPECT_EQ(answer, c.answer ? c.answer : int(platform::vbNo));
        EXPECT_EQ(hand.left(), c.answer ? 1 : 0);
    }
}

}  // namespace
