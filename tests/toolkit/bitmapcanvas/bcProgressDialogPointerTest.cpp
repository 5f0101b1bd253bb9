/*
 * Shows a progress dialog, presses its Cancel button with the real pointer and checks that the
 * next Update answers false while the dialog stays open. Pixels are compared before the click to
 * prove that the button is painted inside the rectangle being clicked.
 */
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcProgressDialog.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"
#include "foundation/common/DirHelper.h"

#include "CanvasProbes.h"
#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace CanvasProbes;

// A real click on the drawn Cancel button, through the X server and the dialog's canvas.
TEST(ProgressDialogPointerTest, ClickOnCancelMakesTheNextUpdateAnswerFalse)
{
    PointerLock lock;
    ShippedProgramTree tree;
    setDefaultTheme(-1);

    auto* dialog = new bcProgressDialog("Work", "Working", 100, nullptr, wxPD_AUTO_HIDE | wxPD_CAN_ABORT, 200);
    ASSERT_TRUE(EventPump::until([dialog] { return dialog->IsShownOnScreen(); }, 3000));
    // A window can be on screen before its content is painted; this lets the paint events run
    // before pixels are read.
    EventPump::forMs(150);
    EXPECT_TRUE(dialog->Update(30));

    bcButton* cancel = dialog->getCancelButton();
    ASSERT_NE(cancel, nullptr);
    const wxRect place = cancel->getRect();
    ASSERT_GT(place.width, 0);
    // The button is painted where the canvas routes the click to.
    const wxColour backdrop = screenPixel(dialog, wxPoint(2, 2));
    EXPECT_NE(screenPixel(dialog, wxPoint(place.x + 3, place.y + place.height / 2)), backdrop);
    ASSERT_TRUE(clickAt(dialog, wxPoint(place.x + place.width / 2, place.y + place.height / 2)));
    EXPECT_FALSE(dialog->Update(40));
    EXPECT_TRUE(dialog->m_cancelled);
    EXPECT_TRUE(dialog->IsShown());

    // Destroy puts off deleting a top-level window, so the loop is pumped once more to let that
    // happen.
    dialog->Destroy();
    EventPump::forMs(30);
}
