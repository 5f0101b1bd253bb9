/*
 * Runs the whole setup wizard and checks its window, its page order, the data passed between pages
 * and the events that its last page posts. Tests that need navigation pass a block of actions to
 * the run helper, collect results in local variables while the wizard is up, and compare them
 * after it has closed. Leaving the injector page hands the cylinder count on, so a firing order
 * can be filled in only after that step. Send, burn and done requests travel as general events
 * whose text names the action and whose number selects pages.
 */
#include "tuning/setupwizard/ECUSetupWizard.h"

#include "foundation/events/GeneralEvent.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWelcomePage.h"
#include "tuning/setupwizard/FinalizeSettingsPage.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"
#include "tuning/setupwizard/TriggerSettingsPage.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include "SetupWizardTestSupport.h"
#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <algorithm>
#include <memory>

using namespace SetupWizardDriving;

namespace
{
// Owns the frame, an offline data manager and one wizard for each test, with shortcuts to the
// pages by their fixed index.
class ECUSetupWizardTest : public SetupWizardTest
{
protected:
    ECUSetupWizardTest() : frame(new wxFrame(nullptr, wxID_ANY, "main"))
    {
        frame->Show();
        wizard = std::make_unique<ECUSetupWizard>(frame, &manager);
    }
    ~ECUSetupWizardTest() override
    {
        // Must come before the frame is destroyed: the frame is the wizard's parent and would
        // delete it a second time.
        wizard.reset();
        frame->Destroy();
        EventPump::forMs(10);
    }

    // Gives null when the page at this index has another type, so a test for non-null also proves
    // that the page sits in its expected place.
    template <class Page>
    Page* page(unsigned index) const
    {
        return dynamic_cast<Page*>(wizard->getPage(index));
    }
    InjectorSizePage* injector() const { return page<InjectorSizePage>(1); }
    CylinderOrderPage* cylinders() const { return page<CylinderOrderPage>(2); }
    FinalizeSettingsPage* finalize() const { return page<FinalizeSettingsPage>(4); }

    // What the finalize page's buttons post, handled as the wizard handles it.
    void post(const wxString& text, int value)
    {
        GeneralEvent event(0);
        event.setText(text);
        event.setIntValue(value);
        // The event is queued as a copy, so the local one may go out of scope. Nothing happens
        // until the pump below lets the wizard handle it.
        wizard->GetEventHandler()->AddPendingEvent(event);
        EventPump::forMs(50);
    }

    // Pages 1 and 2 filled so that Next passes: four cylinders, a firing order.
    void fillInjectorAndFiringOrder()
    {
        // Index 3 is the entry "4", as the list starts at 1 cylinder.
        choose(injector()->getCylindersCombo(), 3);
        injector()->getDisplacementText()->SetValue("1600");
        injector()->getInjectorFlowText()->SetValue("440");
        // A failed ASSERT returns from this helper only; the calling test goes on.
        ASSERT_TRUE(injector()->isCalculated());
    }
    // Gives row 0 cylinder 1, row 1 cylinder 2 and so on, which is complete and free of
    // duplicates. The loop runs over the rows in use, so before a count has been handed over it
    // fills none.
    void fillFiringOrder()
    {
        FiringOrderPanel* order = cylinders()->getFiringOrderPanel();
        for (int row = 0; row < order->getCylinderCount(); ++row)
            order->getOrderCombo(row)->SetSelection(row);
        order->getFirstCylinderCombo()->SetValue("1");
    }

    // Offline and without a configuration: nothing a page does can reach an ECU.
    STDataMgrFacade manager;
    // Released with Destroy in the destructor, not owned by a smart pointer.
    wxFrame* frame;
    std::unique_ptr<ECUSetupWizard> wizard;
};

bool blackAt(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0;
}

// Uses limits and not one exact colour, so that the smoothed edges of drawn letters can count as
// well.
bool darkRedAt(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 120 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40;
}

// Looks at direct children only and skips anything that is not a static text; texts inside nested
// panels are not found.
std::vector<wxString> labelsOf(wxWindow* window)
{
    std::vector<wxString> labels;
    for (wxWindow* child : window->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            labels.push_back(text->GetLabel());
    return labels;
}

bool has(const std::vector<wxString>& texts, const wxString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
}

// The banner is examined pixel by pixel, because the title is drawn into the bitmap and cannot be
// read back as text.
TEST_F(ECUSetupWizardTest, BuildsTheCaptionOnlyWindowWithItsBannerAndFivePagesInOrder)
{
    EXPECT_EQ(wizard->GetTitle(), "ECU Setup Wizard");
    // All three style bits must be absent, which leaves a window without a close box or a border
    // for resizing.
    EXPECT_EQ(wizard->GetWindowStyleFlag() & (wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER), 0);
    EXPECT_NE(wizard->FindWindow(wxID_HELP), nullptr);

    const wxBitmap& banner = wizard->GetBitmap();
    ASSERT_TRUE(banner.IsOk());
    EXPECT_EQ(banner.GetHeight(), 415);
    const wxImage image = banner.ConvertToImage();
    // Loaded from the icon directory while the test runs, so the expected width and the start of
    // the black area follow the shipped picture.
    const wxImage picture(DirHelper::getDir(DirHelper::DIR_ICONS, true) + "quortune-banner-dlg.png");
    ASSERT_TRUE(picture.IsOk());
    // The pixel checks below assume black from y 380 downwards; a taller picture would put its own
    // colours into that strip.
    ASSERT_LT(picture.GetHeight(), 380);
    EXPECT_EQ(banner.GetWidth(), picture.GetWidth());
    // Below the picture: black, with the title's dark red reading upwards over it.
    EXPECT_TRUE(blackAt(image, picture.GetWidth() - 2, 410));
    EXPECT_TRUE(blackAt(image, 2, picture.GetHeight() + 5));
    int red = 0;
    // Covers only a 36 pixel wide column between the picture's lower edge and y 370, where the
    // upward title begins. More than 20 matching pixels are asked for, so a few strays do not pass
    // as lettering.
    for (int y = picture.GetHeight(); y < 371; ++y)
        for (int x = 40; x < 76; ++x)
            red += darkRedAt(image, x, y);
    EXPECT_GT(red, 20) << "the title's start lies in the black area";
    int redBelowStart = 0;
    for (int y = 380; y < 415; ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            redBelowStart += darkRedAt(image, x, y);
    EXPECT_EQ(redBelowStart, 0) << "the title reads upwards from y 370";

    EXPECT_GE(wizard->GetPageAreaSizer()->GetMinSize().GetWidth(), 520);
    EXPECT_NE(page<ECUSetupWelcomePage>(0), nullptr);
    EXPECT_NE(injector(), nullptr);
    ASSERT_NE(cylinders(), nullptr);
    EXPECT_TRUE(cylinders()->isFiringOrderShown());
    EXPECT_NE(page<TriggerSettingsPage>(3), nullptr);
    ASSERT_NE(finalize(), nullptr);
    // Checks the chain from both sides: page 0 has no predecessor, page 4 no successor, and each
    // page between links to its direct neighbours.
    for (unsigned i = 0; i < 5; ++i)
    {
        EXPECT_EQ(wizard->getPageIndex(wizard->getPage(i)), int(i));
        EXPECT_EQ(wizard->getPage(i)->GetPrev(), i ? wizard->getPage(i - 1) : nullptr);
        EXPECT_EQ(wizard->getPage(i)->GetNext(), i < 4 ? wizard->getPage(i + 1) : nullptr);
    }
    // An index out of range falls back to the first page, whereas an unknown page, here null,
    // gives -1.
    EXPECT_EQ(wizard->getPage(7), wizard->getPage(0));
    EXPECT_EQ(wizard->getPageIndex(nullptr), -1);
}

TEST_F(ECUSetupWizardTest, WelcomePageShowsItsTextsPictureAndAnUntickedBox)
{
    // Index 7 does not exist, so this also relies on the fallback to the first page.
    ECUSetupWelcomePage* welcome = page<ECUSetupWelcomePage>(7);
    ASSERT_NE(welcome, nullptr);
    const std::vector<wxString> labels = labelsOf(welcome);
    EXPECT_TRUE(has(labels, "Welcome to the ECU Setup Wizard"));
    EXPECT_TRUE(has(labels, "With this wizard you can set up req_fuel, firing order, ignition and injector outputs "
                            "and triggers."));
    EXPECT_TRUE(has(labels, "Click Next to start calibration"));
    // The title is looked up again as a window, since the collected labels no longer carry a font.
    for (wxWindow* child : welcome->GetChildren())
        if (auto* text = wxDynamicCast(child, wxStaticText))
            if (text->GetLabel() == "Welcome to the ECU Setup Wizard")
            {
                EXPECT_EQ(text->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
                EXPECT_EQ(text->GetFont().GetPointSize(), 14);
            }
    bool picture = false;
    for (wxWindow* child : welcome->GetChildren())
        if (auto* bitmap = wxDynamicCast(child, wxStaticBitmap))
            picture = bitmap->GetBitmap().IsOk() && bitmap->GetBitmap().GetWidth() > 100;
    EXPECT_TRUE(picture) << "engine_resized.png is shipped";
    EXPECT_EQ(welcome->getUseConfigCheckBox()->GetLabel(),
              "Use config if available. (Not recommended if you first configure your ECU)");
    EXPECT_FALSE(welcome->isUseConfigChecked());
}

// Ticks the box, moves on, comes back, unticks it and moves on again. The second pass matters, as
// code that only ever set the flag would pass the first one.
TEST_F(ECUSetupWizardTest, LeavingTheWelcomePageCopiesItsBoxIntoEveryPageBothWays)
{
    std::vector<bool> afterTicked, afterUnticked;
    // Reads the flag of all five pages at the moment of the call, the welcome page included.
    const auto states = [&] {
        std::vector<bool> use;
        for (unsigned i = 0; i < 5; ++i)
            use.push_back(wizard->getPage(i)->getUseConfig());
        return use;
    };
    ASSERT_TRUE(run(*wizard, [&] {
        tick(page<ECUSetupWelcomePage>(0)->getUseConfigCheckBox(), true);
        next(*wizard);
        afterTicked = states();
        back(*wizard);
        tick(page<ECUSetupWelcomePage>(0)->getUseConfigCheckBox(), false);
        next(*wizard);
        afterUnticked = states();
    }));
    EXPECT_EQ(afterTicked, std::vector<bool>(5, true));
    EXPECT_EQ(afterUnticked, std::vector<bool>(5, false));
}

// Next is refused because displacement and flow are empty, yet the cylinder page must already know
// the 4 cylinders. Going back with 6 chosen must hand over 6 in the same way.
TEST_F(ECUSetupWizardTest, LeavingTheInjectorPageHandsItsCylindersOnEvenWhenNextIsRefused)
{
    wxWizardPage* stayedOn = nullptr;
    // -1 cannot be a real count, so it shows if the actions never ran.
    int afterNext = -1, afterBack = -1;
    ASSERT_TRUE(run(*wizard, [&] {
        next(*wizard);
        choose(injector()->getCylindersCombo(), 3);
        next(*wizard);
        stayedOn = wizard->GetCurrentPage();
        afterNext = cylinders()->getFiringOrderPanel()->getCylinderCount();
        // Index 5 is the entry "6", chosen to differ from the first count so that a stale value
        // would be noticed.
        choose(injector()->getCylindersCombo(), 5);
        back(*wizard);
        afterBack = cylinders()->getFiringOrderPanel()->getCylinderCount();
    }));
    EXPECT_EQ(stayedOn, injector()) << "no displacement, no result: the page keeps the user";
    // Exactly one box: Next was checked, while Back let the user go without a complaint.
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"Please fill all values correctly!"});
    EXPECT_EQ(afterNext, 4);
    EXPECT_EQ(afterBack, 6);
    // The count was handed over twice but replaces its earlier entry, so one parameter remains.
    EXPECT_EQ(cylinders()->getParameters().size(), 1u);
}

TEST_F(ECUSetupWizardTest, NextWalksThePagesWhenTheirEntriesPass)
{
    // Expected to end as 2, 2, 3, 3: the injector page passes, the empty firing order holds the
    // user on 2, the filled one leads to 3, and the trigger page holds the user there.
    std::vector<int> walked;
    ASSERT_TRUE(run(*wizard, [&] {
        next(*wizard);
        fillInjectorAndFiringOrder();
        next(*wizard);
        walked.push_back(wizard->getPageIndex(wizard->GetCurrentPage()));
        next(*wizard);
        walked.push_back(wizard->getPageIndex(wizard->GetCurrentPage()));
        fillFiringOrder();
        next(*wizard);
        walked.push_back(wizard->getPageIndex(wizard->GetCurrentPage()));
        next(*wizard);
        walked.push_back(wizard->getPageIndex(wizard->GetCurrentPage()));
    }));
    EXPECT_EQ(walked, (std::vector<int>{2, 2, 3, 3}))
        << "an empty firing order keeps the user on the cylinder page; without trigger settings in the "
           "configuration Next stays on the trigger page";
    // The trigger page also refuses Next but shows no box of its own, so the single message is
    // that of the firing order.
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"Please select value for all orders"});
}

// Each bit of the mask stands for the page of the same index: 14 is 2 + 4 + 8 and calls pages 1, 2
// and 3, while 10 leaves out page 2. Bit 1 belongs to the welcome page, which has nothing to send.
TEST_F(ECUSetupWizardTest, SendAndBurnCallTheChosenPagesInOrderAndDoneMarksItsRow)
{
    struct Row
    {
        const char* text;
        int mask;
        // Log fragments in the order in which the pages must be called; empty when no page may
        // react.
        std::vector<const char*> expected;
    };
    // Offline nothing can be written: each page called says so in the log, in page order.
    const Row rows[] = {
        {"SEND", 14, {"req_fuel", "cylinder order", "trigger settings"}},
        {"SEND", 0, {}},
        {"SEND", 1, {}},
        {"BURN", 4, {"cylinder order"}},
        {"BURN", 10, {"req_fuel", "trigger settings"}},
        {"OTHER", 14, {}},
    };
    for (const Row& row : rows)
    {
        // Created anew for each row, so that the lines of earlier requests are not counted again.
        LogCapture log;
        post(row.text, row.mask);
        std::vector<const char*> called;
        for (const LogCapture::Line& line : log.lines())
            for (const char* what : {"req_fuel", "cylinder order", "trigger settings"})
                if (line.text.Contains(what))
                    called.push_back(what);
        EXPECT_EQ(called.size(), row.expected.size()) << row.text << " " << row.mask;
        // The loop stops at the shorter list, so a wrong count is reported above without reading
        // past an end. The comparison is by text and not by pointer.
        for (size_t i = 0; i < std::min(called.size(), row.expected.size()); ++i)
            EXPECT_STREQ(called[i], row.expected[i]) << row.text << " " << row.mask;
    }
    EXPECT_EQ(boxes.shown.size(), 3u) << "req_fuel twice, the trigger burn once, each told";
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(finalize()->getDoneMark(row)->GetBitmap().IsOk());

    // The number is a page index and the marks count from 0, so page 2 sets mark 1.
    post("E_DONE", 2);
    EXPECT_FALSE(finalize()->getDoneMark(0)->GetBitmap().IsOk());
    EXPECT_TRUE(finalize()->getDoneMark(1)->GetBitmap().IsOk()) << "green_cm.png is shipped";
    EXPECT_FALSE(finalize()->getDoneMark(2)->GetBitmap().IsOk());
    // Neither 9 nor 0 belongs to a row with a mark, so both must be ignored.
    post("E_DONE", 9);
    post("E_DONE", 0);
    EXPECT_FALSE(finalize()->getDoneMark(0)->GetBitmap().IsOk());
    EXPECT_FALSE(finalize()->getDoneMark(2)->GetBitmap().IsOk());
}

// Follows the last page from its initial state through three Send and Burn clicks to its jump
// buttons, all in one run of the wizard.
TEST_F(ECUSetupWizardTest, FinalizePagePostsItsMaskAndJumpsBackToEachPage)
{
    FinalizeSettingsPage* last = finalize();
    EXPECT_EQ(last->getSaveCheckBox(0)->GetLabel(), "Save req_fuel");
    EXPECT_EQ(last->getSaveCheckBox(1)->GetLabel(), "Save cylinder order");
    EXPECT_EQ(last->getSaveCheckBox(2)->GetLabel(), "Save trigger settings");
    // The ECU stores no cylinder order from here: its box cannot be ticked, and its row says why.
    EXPECT_TRUE(last->getSaveCheckBox(0)->GetValue());
    EXPECT_FALSE(last->getSaveCheckBox(1)->GetValue());
    EXPECT_TRUE(last->getSaveCheckBox(2)->GetValue());
    EXPECT_FALSE(last->getSaveCheckBox(1)->IsEnabled());
    EXPECT_TRUE(last->getSaveCheckBox(0)->IsEnabled());
    EXPECT_TRUE(last->getSaveCheckBox(2)->IsEnabled());
    ASSERT_NE(last->getCylinderOrderNotice(), nullptr);
    EXPECT_TRUE(last->getCylinderOrderNotice()->GetLabel().StartsWith("Not written"));
    EXPECT_EQ(button(last, FinalizeSettingsPage::BUTTON_SEND)->GetToolTipText(), "Send data to ECU");
    EXPECT_EQ(button(last, FinalizeSettingsPage::BUTTON_BURN)->GetToolTipText(), "Burn data to ECU");
    EXPECT_EQ(button(last, 3)->GetLabel(), "Go back to the\ncylinder order page");

    std::vector<std::pair<wxString, int>> posted;
    // Listens in on the wizard's own events. Skip passes each one on to the wizard's handler;
    // without it no page would be called and the message boxes expected at the end would be
    // missing.
    wizard->Bind(wxEVT_GENERAL, [&](GeneralEvent& event) {
        posted.emplace_back(event.getText(), event.getIntValue());
        event.Skip();
    });
    std::vector<int> shown;
    ASSERT_TRUE(run(*wizard, [&] {
        // Leaving a page by a jump checks it as Next does: the pages on the way pass.
        next(*wizard);
        fillInjectorAndFiringOrder();
        next(*wizard);
        fillFiringOrder();
        // Jumps from page 2 straight to the last one, past the trigger page, which would not let
        // Next through here.
        wizard->ShowPage(last);
        // Boxes 0 and 2 are ticked, so the mask is 2 + 8 = 10. Without the first box it becomes 8,
        // and with none ticked a 0 is still posted.
        click(button(last, FinalizeSettingsPage::BUTTON_SEND));
        last->getSaveCheckBox(0)->SetValue(false);
        click(button(last, FinalizeSettingsPage::BUTTON_BURN));
        last->getSaveCheckBox(2)->SetValue(false);
        click(button(last, FinalizeSettingsPage::BUTTON_SEND));
        // Lets the queued requests reach the pages before the jumps change the current page.
        EventPump::forMs(50);
        // The buttons sit on the last page, so each jump first returns there if needed, then
        // records where the click led.
        const auto jump = [&](int id) {
            if (wizard->GetCurrentPage() != last)
                wizard->ShowPage(last);
            click(button(last, id));
            shown.push_back(wizard->getPageIndex(wizard->GetCurrentPage()));
        };
        jump(FinalizeSettingsPage::BUTTON_BACK_REQ_FUEL);
        jump(FinalizeSettingsPage::BUTTON_BACK_CYLINDER_ORDER);
        // Leaving the req_fuel page again rebuilt the cylinder lists.
        fillFiringOrder();
        jump(FinalizeSettingsPage::BUTTON_BACK_TRIGGER);
        // Help does nothing; the wizard stays.
        click(button(wizard.get(), wxID_HELP));
        // Records -1 if Help has closed the wizard, so the final 3 in the expected list proves
        // that it is still open on the trigger page.
        shown.push_back(wizard->IsModal() ? wizard->getPageIndex(wizard->GetCurrentPage()) : -1);
    }));
    const std::vector<std::pair<wxString, int>> expected = {{"SEND", 10}, {"BURN", 8}, {"SEND", 0}};
    EXPECT_EQ(posted, expected);
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 3}));
    // No description here: the req_fuel page says it has nothing to write to.
    // The trigger page, offline here, says it burned nothing.
    ASSERT_EQ(boxes.shown.size(), 2u) << "only the first Send reached the req_fuel page, only the Burn the trigger page's";
    EXPECT_TRUE(boxes.shown[0].Contains("req_fuel")) << boxes.shown[0];
    EXPECT_TRUE(boxes.shown[1].Contains("nothing was burned for the trigger settings")) << boxes.shown[1];
}

// Tries the first page, one that would refuse Next while empty, and the last one: Cancel must work
// on all of them without a check.
TEST_F(ECUSetupWizardTest, CancelClosesTheWizardOnAnyPage)
{
    for (unsigned index : {0u, 1u, 4u})
    {
        int code = 0;
        // RunWizard blocks until the wizard closes, so the click has to be queued beforehand and
        // runs inside its event loop. The index is captured by value, and 0 needs no jump because
        // the wizard starts there.
        wxTheApp->CallAfter([&, index] {
            if (index)
                wizard->ShowPage(wizard->getPage(index));
            click(button(wizard.get(), wxID_CANCEL));
        });
        // Ends the wizard after 20 seconds if Cancel had no effect. The return code is then
        // wxID_ABORT, so the test fails and does not hang.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (wizard->IsModal())
                wizard->EndModal(wxID_ABORT);
        });
        guard.StartOnce(20000);
        EXPECT_FALSE(wizard->RunWizard(wizard->getPage(0)));
        code = wizard->GetReturnCode();
        EXPECT_EQ(code, wxID_CANCEL) << "page " << index;
        // A finished wizard is not run again. The new one is built before the assignment deletes
        // the old one, so both exist under the frame for a moment.
        wizard = std::make_unique<ECUSetupWizard>(frame, &manager);
    }
}
