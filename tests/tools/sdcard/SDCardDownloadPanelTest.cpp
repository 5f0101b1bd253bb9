/*
 * Checks the text formatting for SD card log entries, then the panel that displays it. The format
 * tests pass literal inputs to static functions, while the panel tests use a real panel in a host
 * dialog that the fixture builds anew for each test. Data goes in through setFiles, showSummary
 * and setTimes and is read back from the child controls, and zone changes travel as menu events.
 * The build variant is set through a static call and outlives a test, so the fixture resets it on
 * the way out.
 */
#include "tools/sdcard/SDCardDownloadFormat.h"
#include "tools/sdcard/SDCardDownloadPanel.h"

#include "foundation/common/BuildVariant.h"
#include "shell/gui/ProgressBar.h"

#include "support/DialogTestSupport.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <ctime>
#include <string>

namespace
{
// Fills just the length, the estimate flag and the kind. Other fields keep what the default
// constructor gives them, so tests must not depend on those. The kind is narrowed to eight bits
// and must lie between 0 and 255.
SDFileEntry record(int duration, bool estimated, int kind)
{
    SDFileEntry e;
    e.m_duration = duration;
    e.m_durationApprox = estimated;
    e.m_kind = static_cast<uint8_t>(kind);
    return e;
}

// The same shift done by the C library, for the "Local" choice.
std::string localText(int year, int month, int day, int hour, int minute, int second)
{
    std::tm utc{};
    // tm counts years from 1900 and months from 0, so 28/12/2026 goes in as tm_year 126, tm_mon 11
    // and tm_mday 28.
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would already apply the machine's zone.
    // localtime_r then makes the one shift wanted, daylight saving included, so the result fits
    // whatever zone the tests run in.
    const time_t t = timegm(&utc);
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::strftime(text, sizeof text, "%d/%m/%Y\n%H:%M:%S", &local);
    return text;
}

class SDCardDownloadPanelTest : public ::testing::Test
{
protected:
    // The dialog must exist before the body runs, because the panel takes it as its parent.
    SDCardDownloadPanelTest() : dialog(new wxDialog(nullptr, wxID_ANY, "host"))
    {
        panel = new SDCardDownloadPanel(dialog);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
    }
    ~SDCardDownloadPanelTest() override
    {
        // Left on, the console flag would add the kind in brackets to file lines in later tests.
        // The destructor runs even after a failed assertion, so the reset does not depend on the
        // test reaching its end.
        BuildVariant::setConsole(false);
        // The panel is a child window and goes with the dialog, so it must not be deleted
        // separately.
        dialog->Destroy();
    }

    // Picks a zone as a user would: the label is looked up in the menu and its id sent to the menu
    // as an event. A failed assertion leaves just this helper, and the calling test carries on.
    void choose(const wxString& zoneLabel)
    {
        // zoneMenu() builds the menu when needed, whereas getZoneMenu() still returns null on a
        // fresh panel.
        wxMenu* menu = panel->zoneMenu();
        const int id = menu->FindItem(zoneLabel);
        ASSERT_NE(wxNOT_FOUND, id) << zoneLabel;
        wxCommandEvent event(wxEVT_MENU, id);
        menu->ProcessEvent(event);
    }

    // Call this only after a summary with a "GPS DateTime" key, since the row is -1 without one.
    wxString gpsCell() const { return panel->getProperties()->GetCellValue(panel->getGpsRow(), 1); }

    wxDialog* dialog;
    SDCardDownloadPanel* panel;
};
}

TEST(SDCardDownloadFormatTest, ListLinesAndTimes)
{
    // The index counts from 0 and the printed number from 1, so index 2 gives "3.". 754 seconds
    // are 12 * 60 + 34. The tilde marks an estimated length, and the last argument adds the kind
    // in brackets.
    EXPECT_EQ("3. ~12:34", SDCardDownloadFormat::fileLine(2, 754, true, 2, false));
    EXPECT_EQ("3. ~12:34[2]", SDCardDownloadFormat::fileLine(2, 754, true, 2, true));
    EXPECT_EQ("1. 60:00", SDCardDownloadFormat::fileLine(0, 3600, false, 1, false)) << "minutes are not cut at 59";
    EXPECT_EQ("10. 00:59", SDCardDownloadFormat::fileLine(9, 59, false, 1, false));

    // Unlike the list lines, these times gain an hour part from 3600 seconds on: 3725 is 1 * 3600
    // + 2 * 60 + 5, shown as "1:02:05". Hours are not padded; minutes and seconds are.
    const struct
    {
        long seconds;
        const char* text;
    } times[] = {{0, "00:00"}, {59, "00:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (const auto& row : times)
        EXPECT_EQ(row.text, SDCardDownloadFormat::duration(row.seconds)) << row.seconds;
}

TEST(SDCardDownloadFormatTest, ValuesAreCutOneDigitAfterThePoint)
{
    // Digits are cut, not rounded: 1234.567 gives "1234.5", not "1234.6". The version and serial
    // number keys keep their text whole, while the same "1.1.87 (5)" under "Other" ends at "1.1".
    // A lone point and an empty text must come through the cut unchanged.
    const struct
    {
        const char* key;
        wxVariant value;
        const char* text;
    } rows[] = {
        {"Max RPM", wxVariant(1234.567), "1234.5"},
        {"AVG MAP", wxVariant("12.3"), "12.3"},
        {"AVG MAP", wxVariant("12.34"), "12.3"},
        {"ALS On", wxVariant(7L), "7"},
        {"FW version", wxVariant("1.1.87 (5)"), "1.1.87 (5)"},
        {"Serial #", wxVariant("001.234"), "001.234"},
        {"Other", wxVariant("1.1.87 (5)"), "1.1"},
        {"Other", wxVariant("."), "."},
        {"Other", wxVariant(""), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, SDCardDownloadFormat::valueText(row.key, row.value)) << row.key;
}

TEST(SDCardDownloadFormatTest, GpsTimeInAZone)
{
    // The stored text is UTC and the zone is in whole hours. 23:30:15 plus 2 hours passes
    // midnight, so the date moves to the 29th, while minus 12 hours gives 11:30:15 on the same
    // day.
    const wxString stored = "28/12/2026\n23:30:15";
    const struct
    {
        int zone;
        const char* text;
    } rows[] = {
        {0, "28/12/2026\n23:30:15"},
        {2, "29/12/2026\n01:30:15"},
        {-12, "28/12/2026\n11:30:15"},
        {12, "29/12/2026\n11:30:15"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.text, SDCardDownloadFormat::gpsTime(stored, row.zone)) << row.zone;
    // 2024 has a 29 February, and 22:30 plus 2 hours must carry from that day into March.
    EXPECT_EQ("01/03/2024\n00:30:00", SDCardDownloadFormat::gpsTime("29/02/2024\n22:30:00", 2)) << "leap day";
    // Going back crosses a year: 10:00 on 1 January less 12 hours is 22:00 on 31 December.
    EXPECT_EQ("31/12/2026\n22:00:00", SDCardDownloadFormat::gpsTime("01/01/2027\n10:00:00", -12));
    EXPECT_EQ(localText(2026, 12, 28, 23, 30, 15),
              std::string(SDCardDownloadFormat::gpsTime(stored, SDCardDownloadFormat::kLocalZone).utf8_str()));

    // Input is checked the same way in every zone, including UTC where no shift is needed. Only
    // the exact text "not present" passes through. A missing line break, a short year, a day,
    // month or hour out of range, extra characters at either end or a capital N give an empty
    // string.
    for (int zone : {SDCardDownloadFormat::kLocalZone, -12, 0, 5, 12})
    {
        EXPECT_EQ("not present", SDCardDownloadFormat::gpsTime("not present", zone));
        for (const char* bad : {"", "28/12/2026 23:30:15", "28/12/26\n23:30:15", "32/12/2026\n23:30:15",
                                "29/02/2025\n10:00:00", "28/13/2026\n23:30:15", "28/12/2026\n24:00:00",
                                "28/12/2026\n23:30:15x", "x28/12/2026\n23:30:15", "Not present"})
            EXPECT_EQ("", SDCardDownloadFormat::gpsTime(bad, zone)) << bad;
    }
}

TEST_F(SDCardDownloadPanelTest, FreshPanel)
{
    EXPECT_EQ("Elapsed time: 00:00", panel->getElapsed()->GetLabel());
    EXPECT_EQ("ETA: unknown", panel->getEta()->GetLabel());
    EXPECT_EQ("5", panel->getBlockCount()->GetValue());
    for (ProgressBar* bar : {panel->getSummaryProgress(), panel->getCurrentLogProgress(), panel->getOverallProgress()})
    {
        EXPECT_EQ(0.0, bar->getValue());
        // The mask leaves other flags free, so the test asks only for centred text.
        EXPECT_EQ(ProgressBar::FLAG_CENTRE_TEXT, bar->getFlags() & ProgressBar::FLAG_CENTRE_TEXT);
    }
    // The field takes three characters at most.
    panel->getBlockCount()->SetValue("");
    // The characters go in one by one, as typing does, so the fourth is the one refused.
    for (const char* digit : {"1", "2", "3", "4"})
        panel->getBlockCount()->WriteText(digit);
    EXPECT_EQ("123", panel->getBlockCount()->GetValue());
    EXPECT_EQ("Rescan the SD Card", panel->getRescan()->GetToolTipText());
    EXPECT_EQ(SDCardDownloadPanel::ID_RESCAN, panel->getRescan()->GetId());
    EXPECT_EQ(0, panel->getProperties()->GetNumberRows());
    EXPECT_EQ("Prop.", panel->getProperties()->GetColLabelValue(0));
    EXPECT_EQ("Value", panel->getProperties()->GetColLabelValue(1));
    // Nothing has asked for the zone menu yet, so it has not been built.
    EXPECT_EQ(nullptr, panel->getZoneMenu());
}

TEST_F(SDCardDownloadPanelTest, SetTimes)
{
    // Any negative estimate reads as unknown, -5 as well as -1, whereas 0 is a real time and shows
    // "00:00".
    const struct
    {
        long elapsed, estimated;
        const char* elapsedText;
        const char* etaText;
    } rows[] = {
        {0, -1, "Elapsed time: 00:00", "ETA: unknown"},
        {3725, 0, "Elapsed time: 1:02:05", "ETA: 00:00"},
        {3600, 59, "Elapsed time: 1:00:00", "ETA: 00:59"},
        {61, -5, "Elapsed time: 01:01", "ETA: unknown"},
    };
    for (const auto& row : rows)
    {
        panel->setTimes(row.elapsed, row.estimated);
        EXPECT_EQ(row.elapsedText, panel->getElapsed()->GetLabel());
        EXPECT_EQ(row.etaText, panel->getEta()->GetLabel());
    }
}

TEST_F(SDCardDownloadPanelTest, FileListAppendsAndFollowsTheBuild)
{
    SDFileEntryArray files;
    files.Add(record(3600, false, 1));
    files.Add(record(59, false, 1));
    files.Add(record(754, true, 2));
    panel->setFiles(files);
    wxCheckListBox* list = panel->getFileList();
    ASSERT_EQ(3u, list->GetCount());
    EXPECT_EQ("1. 60:00", list->GetString(0));
    EXPECT_EQ("2. 00:59", list->GetString(1));
    EXPECT_EQ("3. ~12:34", list->GetString(2));
    // The label depends on the clock, so the test asks only that it is filled.
    EXPECT_FALSE(panel->getLastRefreshed()->GetLabel().empty());

    // Without a reset the files come twice.
    BuildVariant::setConsole(true);
    panel->setFiles(files);
    // Three old lines and three new ones. The number comes from the place in the array passed in,
    // so the last line starts with "3." and not "6.".
    ASSERT_EQ(6u, list->GetCount());
    EXPECT_EQ("3. ~12:34[2]", list->GetString(5));
}

TEST_F(SDCardDownloadPanelTest, SummaryShowsTheNonDebugKeys)
{
    // Five keys go in and three rows come out, because the two starting with "#debug_" are not
    // shown.
    wxVariantHash map;
    map["#debug_datatype"] = 2L;
    map["#debug_hasvalidGPS"] = false;
    map["Max RPM"] = 1234.567;
    map["FW version"] = wxString("1.1.87 (5)");
    map["GPS DateTime"] = wxString("not present");
    panel->showSummary(map);
    wxGrid* grid = panel->getProperties();
    ASSERT_EQ(3, grid->GetNumberRows());
    // Collecting the cells by key keeps the test free of any row order.
    std::map<wxString, wxString> shown;
    for (int r = 0; r < grid->GetNumberRows(); ++r)
        shown[grid->GetCellValue(r, 0)] = grid->GetCellValue(r, 1);
    EXPECT_EQ("1234.5", shown["Max RPM"]);
    EXPECT_EQ("1.1.87 (5)", shown["FW version"]);
    EXPECT_EQ("not present", shown["GPS DateTime"]);
    // count() is used because operator[] would insert the key it looks for.
    EXPECT_EQ(0u, shown.count("#debug_datatype"));

    // "not present" in every zone.
    for (const char* zone : {"GMT+2", "GMT (UTC)", "GMT-12", "Local"})
    {
        choose(zone);
        EXPECT_EQ("not present", gpsCell()) << zone;
    }

    // A smaller map leaves no old row behind.
    wxVariantHash small;
    small["Launch On"] = 3L;
    panel->showSummary(small);
    ASSERT_EQ(1, grid->GetNumberRows());
    EXPECT_EQ("Launch On", grid->GetCellValue(0, 0));
    EXPECT_EQ("3", grid->GetCellValue(0, 1));
    // A row number kept from the earlier summary could send a later zone change to a row that is
    // gone or holds another value.
    EXPECT_EQ(-1, panel->getGpsRow());
}

TEST_F(SDCardDownloadPanelTest, GpsTimeFollowsTheChosenZone)
{
    // Chosen before any details: only recorded.
    choose("GMT+2");
    EXPECT_EQ(2, panel->getZone());

    wxVariantHash map;
    map["GPS DateTime"] = wxString("28/12/2026\n23:30:15");
    panel->showSummary(map);
    EXPECT_EQ("29/12/2026\n01:30:15", gpsCell()) << "the zone persists into new details";
    // Each choice is worked out from the stored UTC text, not from the text on display. Shifting
    // the shown text instead would add up the offsets of successive choices.
    choose("GMT (UTC)");
    EXPECT_EQ("28/12/2026\n23:30:15", gpsCell());
    choose("GMT-3");
    EXPECT_EQ("28/12/2026\n20:30:15", gpsCell());
    choose("Local");
    EXPECT_EQ(localText(2026, 12, 28, 23, 30, 15), std::string(gpsCell().utf8_str()));

    // An id that is not one of the zones is left to others.
    bool passedOn = false;
    wxMenu* menu = panel->zoneMenu();
    const int foreign = wxNewId();
    menu->Bind(wxEVT_MENU, [&](wxCommandEvent&) { passedOn = true; }, foreign);
    wxCommandEvent event(wxEVT_MENU, foreign);
    menu->ProcessEvent(event);
    EXPECT_TRUE(passedOn);
    EXPECT_EQ(SDCardDownloadFormat::kLocalZone, panel->getZone());

    map["GPS DateTime"] = wxString("garbage");
    panel->showSummary(map);
    // Text that is not a time leaves the cell empty, while "not present" is kept as it is.
    EXPECT_EQ("", gpsCell());
}

TEST_F(SDCardDownloadPanelTest, ZoneMenuIsBuiltOnce)
{
    wxMenu* menu = panel->zoneMenu();
    ASSERT_NE(nullptr, menu);
    EXPECT_EQ(menu, panel->zoneMenu());
    // One title, one separator, "Local" and 25 zones from GMT-12 to GMT+12 make 28 items.
    ASSERT_EQ(28u, menu->GetMenuItemCount());
    const wxMenuItemList& items = menu->GetMenuItems();
    EXPECT_EQ("Select timezone", items[0]->GetItemLabelText());
    EXPECT_FALSE(items[0]->IsEnabled());
    EXPECT_TRUE(items[1]->IsSeparator());
    EXPECT_EQ("Local", items[2]->GetItemLabelText());
    EXPECT_TRUE(items[2]->IsChecked());
    EXPECT_EQ("GMT-12", items[3]->GetItemLabelText());
    // The zone with offset n stands at index 15 + n, so GMT-1 is at 14 and GMT+12 at 27.
    EXPECT_EQ("GMT-1", items[14]->GetItemLabelText());
    EXPECT_EQ("GMT (UTC)", items[15]->GetItemLabelText());
    EXPECT_EQ("GMT+1", items[16]->GetItemLabelText());
    EXPECT_EQ("GMT+12", items[27]->GetItemLabelText());
    // The ids are kept in menu order without the title and the separator, hence the shift by 2 in
    // the loop.
    ASSERT_EQ(26u, panel->getZoneIds().size());
    for (size_t i = 0; i < 26; ++i)
        EXPECT_EQ(items[i + 2]->GetId(), panel->getZoneIds()[i]);
}

TEST_F(SDCardDownloadPanelTest, CheckAllToggles)
{
    SDFileEntryArray files;
    for (int i = 0; i < 3; ++i)
        files.Add(record(10, false, 1));
    panel->setFiles(files);
    wxCheckListBox* list = panel->getFileList();
    // With one entry already checked, a click that merely inverted the boxes would leave this one
    // unchecked and fail.
    list->Check(1, true);
    DialogTestSupport::click(panel->getCheckAll());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(list->IsChecked(i)) << "the first click checks all";
    DialogTestSupport::click(panel->getCheckAll());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FALSE(list->IsChecked(i));

    // reset starts the toggle over.
    DialogTestSupport::click(panel->getCheckAll());
    // The third click left everything checked. If reset kept that state, the next click would
    // uncheck the new files.
    panel->reset();
    panel->setFiles(files);
    DialogTestSupport::click(panel->getCheckAll());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(list->IsChecked(i));
}

TEST_F(SDCardDownloadPanelTest, ResetEmptiesWhatASearchAndASaveLeft)
{
    SDFileEntryArray files;
    files.Add(record(10, false, 1));
    panel->setFiles(files);
    wxVariantHash map;
    map["Max RPM"] = 7000L;
    map["AVG RPM"] = 3000L;
    panel->showSummary(map);
    panel->getCurrentLogProgress()->SetValue(40, false);
    panel->getOverallProgress()->SetValue(20, false);
    // ChangeValue sets the text without sending a change event, so only the text itself differs
    // from a fresh panel.
    panel->getBlockCount()->ChangeValue("17");
    panel->setTimes(5, 10);
    panel->reset();
    EXPECT_EQ(0u, panel->getFileList()->GetCount());
    ASSERT_EQ(2, panel->getProperties()->GetNumberRows()) << "the rows remain";
    EXPECT_EQ("", panel->getProperties()->GetCellValue(0, 0));
    EXPECT_EQ("", panel->getProperties()->GetCellValue(1, 1));
    EXPECT_EQ(0.0, panel->getCurrentLogProgress()->getValue());
    EXPECT_EQ(0.0, panel->getOverallProgress()->getValue());
    // The time labels end up empty, without the "Elapsed time: 00:00" of a fresh panel, while the
    // block count returns to its "5".
    EXPECT_EQ("", panel->getElapsed()->GetLabel());
    EXPECT_EQ("", panel->getEta()->GetLabel());
    EXPECT_EQ("", panel->getLastRefreshed()->GetLabel());
    EXPECT_EQ("5", panel->getBlockCount()->GetValue());
}

TEST_F(SDCardDownloadPanelTest, ControlsSwitchAsOneGroupAndRescanStaysOffOnceDisabled)
{
    wxWindow* group[] = {panel->getSaveChecked(), panel->getCheckAll(), panel->getCreateSummary(), panel->getClose(),
                         panel->getReverseOrder(), panel->getRescan()};
    panel->enableControls(false);
    for (wxWindow* w : group)
        EXPECT_FALSE(w->IsEnabled()) << w->GetLabel();
    EXPECT_TRUE(panel->getCancel()->IsEnabled()) << "Cancel stays usable";
    panel->enableControls(true);
    for (wxWindow* w : group)
        EXPECT_TRUE(w->IsEnabled()) << w->GetLabel();

    panel->disableRescan();
    EXPECT_FALSE(panel->getRescan()->IsEnabled());
    // Going off and on again shows that enableControls remembers the disabled rescan and does not
    // simply enable the whole group.
    panel->enableControls(false);
    panel->enableControls(true);
    EXPECT_FALSE(panel->getRescan()->IsEnabled());
    EXPECT_TRUE(panel->getSaveChecked()->IsEnabled());
}
