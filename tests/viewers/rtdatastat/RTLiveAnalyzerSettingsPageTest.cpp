/*
 * Checks the live analyzer's settings page as a user meets it: labels, defaults, typing, clicking,
 * tabbing and the two file buttons. Keys and clicks go through the X server where filters,
 * disabled boxes or tab order matter, because values set by the program bypass them. Such input
 * arrives late, so each step pumps events before it looks at the result. Message boxes are caught
 * by ModalRecorder, which has to exist before the button is pressed.
 */
#include "AnalyzerSettingsFixture.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/ModalRecorder.h"

#include <wx/msgdlg.h>

namespace
{
class AnalyzerSettingsPageTest : public AnalyzerSettingsFixture
{
protected:
    std::vector<wxString> labels() const
    {
        std::vector<wxStaticText*> found;
        WindowLookup::collect(page, found);
        std::vector<wxString> out;
        for (wxStaticText* t : found)
            out.push_back(t->GetLabel());
        return out;
    }
    // Typed through X into the field, as a user types.
    void typeInto(wxTextCtrl* field, const std::string& keys)
    {
        field->SetFocus();
        ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == field; }, 2000));
        // Keys typed before the server's own focus follows would go nowhere.
        EventPump::forMs(100);
        // The keys are set between single quotes, so they must not contain one themselves. The
        // delay spaces the keystrokes out by 20 ms.
        ASSERT_TRUE(CanvasProbes::xdotool("type --delay 20 '" + keys + "'"));
        EventPump::forMs(150);
    }
};
} // namespace

TEST_F(AnalyzerSettingsPageTest, TheLoadLabelsFollowTheTableKind)
{
    const wxString pm = wxString::FromUTF8("\xC2\xB1");
    // Both kinds are opened in turn, so a label fixed to one of them would fail in the other
    // round.
    for (const bool tps : {false, true})
    {
        open(tps);
        const wxString l = tps ? "TPS" : "MAP";
        EXPECT_EQ(labels(), (std::vector<wxString>{"Min. RPM", "Max. RPM", "Min." + l, "Max." + l,
                                                   "RPM tolerance (in %)", l + " tolerance (in %)", "Min. data",
                                                   "Tuning precision (in %) " + pm, "Max. allowed change (pos)",
                                                   "Max. allowed change (neg)", "Tune ahead"}))
            << l;
    }
}

TEST_F(AnalyzerSettingsPageTest, ANewPageShowsItsDefaultsAndTheSpinsShowOneHundred)
{
    EXPECT_EQ(texts(), (std::vector<wxString>{"", "", "", "", "15", "3", "10", "10"}));
    std::vector<wxSpinCtrl*> spins;
    WindowLookup::collect(page, spins);
    // The two tolerances are the only spin controls, which is why texts() above lists eight
    // entries for eleven settings.
    ASSERT_EQ(spins.size(), 2u);
    for (wxSpinCtrl* spin : spins)
    {
        EXPECT_EQ(spin->GetValue(), 100);
        EXPECT_EQ(spin->GetMin(), 0);
        EXPECT_EQ(spin->GetMax(), 100);
    }
    EXPECT_EQ(values(), kFresh);
    const auto fields = textFields();
    EXPECT_EQ(fields[6]->GetToolTipText(), "Maximum allowed change from original VE value in positive direction.\n"
                                           "This is an absolute value, not percentage!");
    EXPECT_EQ(fields[7]->GetToolTipText(), "Maximum allowed change from original VE value in negative direction.\n"
                                           "This is an absolute value, not percentage!");
}

TEST_F(AnalyzerSettingsPageTest, LettersAndMinusAreRefusedInTheDigitFieldsAndTakenByTheChangeFields)
{
    const auto fields = textFields();
    ASSERT_EQ(fields.size(), 8u);
    for (size_t i = 0; i < fields.size(); ++i)
    {
        // Typing adds to what is there: without clearing, a default such as "15" would end up in
        // the result.
        fields[i]->ChangeValue("");
        typeInto(fields[i], "1a-2");
        // The first six fields drop the letter and the minus, so "1a-2" arrives as "12"; the last
        // two, the change limits, take all of it.
        const bool filtered = i < 6;
        EXPECT_EQ(fields[i]->GetValue(), filtered ? "12" : "1a-2") << "field " << i;
    }
    // Field 6 now holds "1a-2", and its value is read from the leading digits only.
    EXPECT_EQ(page->getMaxChangePos(), 1);
}

TEST_F(AnalyzerSettingsPageTest, DiagonalCannotBeTickedByClickingButUpCan)
{
    for (const char* label : {"Diagonal", "Up"})
    {
        wxCheckBox* box = checkBox(label);
        ASSERT_NE(box, nullptr);
        const wxRect r = box->GetClientRect();
        // Eight pixels from the left and half way down lands on the tick mark itself, whatever the
        // length of the label.
        ASSERT_TRUE(CanvasProbes::clickAt(box, wxPoint(8, r.height / 2))) << label;
        EventPump::forMs(100);
    }
    EXPECT_FALSE(checkBox("Diagonal")->GetValue());
    EXPECT_TRUE(checkBox("Up")->GetValue());
    // Equal to the one flag, so the click on Diagonal has left no bit behind either.
    EXPECT_EQ(page->getTuneAhead(), RTLiveAnalyzerSettings::TUNE_AHEAD_UP);
}

TEST_F(AnalyzerSettingsPageTest, LoadWithoutAFileSaysSoAndChangesNothing)
{
    textFields()[0]->ChangeValue("900");
    ModalRecorder boxes(wxID_CANCEL);
    WindowLookup::press(WindowLookup::buttonLabelled(page, "Load settings"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Settings not found");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
    EXPECT_TRUE(boxes.shown[0].style & wxCANCEL);
    EXPECT_EQ(texts()[0], "900");
    // A load that finds nothing must not create the file.
    EXPECT_FALSE(wxFileExists(page->getSettingsFile()));
}

TEST_F(AnalyzerSettingsPageTest, SaveEditLoadBringsTheSavedValuesBack)
{
    const auto fields = textFields();
    // Emptied so that the typed "20" does not join the default to make "1520" or "2015".
    fields[4]->ChangeValue("");
    typeInto(fields[0], "700");
    typeInto(fields[4], "20");
    ModalRecorder boxes;
    WindowLookup::press(WindowLookup::buttonLabelled(page, "Save settings"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "Settings saved");
    EXPECT_EQ(boxes.shown[0].caption, "Information");
    const Values saved = values();

    // Edits after the save: set fields go back, the field saved empty keeps its edit.
    fields[0]->ChangeValue("1");
    // Max. RPM was empty when saved and is stored as -1, which a load skips. The 5000 therefore
    // stays, while 1, 99 and -3 in the other fields give way to 700, 20 and 10.
    fields[1]->ChangeValue("5000");
    fields[4]->ChangeValue("99");
    fields[7]->ChangeValue("-3");
    page->m_loadTolerance = 7;
    page->m_tuneAhead = 2;
    WindowLookup::press(WindowLookup::buttonLabelled(page, "Load settings"));
    // Still the one box from the save: a load that works shows none.
    EXPECT_EQ(boxes.shown.size(), 1u);
    Values expected = saved;
    expected[1] = 5000;
    EXPECT_EQ(values(), expected);
    EXPECT_EQ(saved[0], 700);
    EXPECT_EQ(saved[6], 20);
}

TEST_F(AnalyzerSettingsPageTest, TabMovesThroughTheFieldsInTheirOrder)
{
    const auto fields = textFields();
    // The last step, from field 6 to 7, is between the two change fields; from + 1 must stay below
    // 8, the number of fields.
    for (size_t from : {size_t(0), size_t(1), size_t(6)})
    {
        fields[from]->SetFocus();
        ASSERT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == fields[from]; }, 2000));
        // The server's own focus follows a moment later; a Tab before it goes nowhere.
        EventPump::forMs(100);
        ASSERT_TRUE(CanvasProbes::key("Tab"));
        EXPECT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == fields[from + 1]; }, 2000)) << from;
    }
}
