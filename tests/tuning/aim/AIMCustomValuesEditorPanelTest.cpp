/*
 * Checks the editor for one row of custom AIM values, as a top and a bottom panel over a small
 * settings database. Choices and left boxes are raised as hand-made events, and a Listener per
 * panel writes down what the editor tells its observers and in which order. Typed input is held to
 * bounds, whereas a record put in through setValues() is shown as it is and tells nobody. The last
 * test sends key presses through the X server, so that the bounds meet half-typed numbers too.
 */
#include "tuning/aim/AIMCustomValuesEditorPanel.h"

#include "tuning/aim/AimDisplaySettingsDb.h"
#include "foundation/common/ObserverBase.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/SqlScript.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The top row's 'INVALID' at value 2 leaves a gap, so a list entry and its value differ there.
// Water comes before Lambda, against the alphabet, to show that the editor sorts the names. Its
// two dot titles differ, so a mix-up of the rows would be noticed.
const char* const kEditorRows = R"(
CREATE TABLE aimdotposition (isbottom INTEGER, value INTEGER, title TEXT);
INSERT INTO aimdotposition VALUES (0, 0, 'XX.X');
INSERT INTO aimdotposition VALUES (0, 1, 'X.XX');
INSERT INTO aimdotposition VALUES (0, 2, 'INVALID');
INSERT INTO aimdotposition VALUES (0, 3, 'No Dot');
INSERT INTO aimdotposition VALUES (1, 0, 'XXX.X');
INSERT INTO aimdotposition VALUES (1, 1, 'XX.XX');
INSERT INTO aimdotposition VALUES (1, 2, 'X.XXX');
INSERT INTO aimdotposition VALUES (1, 3, 'No Dot');
CREATE TABLE aimchannels (channelname TEXT, channelid TEXT, a TEXT, b TEXT, conversion TEXT, dottop TEXT,
                          dotbottom TEXT);
INSERT INTO aimchannels VALUES ('Water', '17', '0.1', '-1000.0', 'y = x/10 - 100', 'No Dot', 'X.XXX');
INSERT INTO aimchannels VALUES ('Lambda', '105', '0.1', '0.0', 'y = x/1000', 'X.XX', 'XX.XX');
)";

// Everything the editor tells its listener, in order.
class Listener : public ObserverBase
{
public:
    using ObserverBase::notify;
    // Each overload writes its own kind of line into one list, so a test can compare the order
    // across the three kinds.
    void notify(int value, int total) override { heard.push_back(wxString::Format("conversion %d %d", value, total)); }
    void notify(const wxString& text) override { heard.push_back("row " + text); }
    void notify(int code, void* sender) override
    {
        heard.push_back(wxString::Format("left %d", code));
        // Kept just to compare addresses with the boxes' own.
        senders.push_back(sender);
    }
    std::vector<wxString> heard;
    std::vector<void*> senders;
};

// Both editors share one frame and one database, but each has its own listener, so a test can tell
// whether a change in one row leaks into the other.
class AIMCustomValuesEditorPanelTest : public ::testing::Test
{
protected:
    // The path is made from dir, so dir has to stay declared before it.
    AIMCustomValuesEditorPanelTest() : path(dir.file("aimdsettings.db"))
    {
        SqlScript::run(path, kEditorRows);
        db.reset(new AimDisplaySettingsDb(path));
        frame = new wxFrame(nullptr, wxID_ANY, "custom values");
        // The second argument picks the row, 0 for the top and 1 for the bottom, and with it the
        // set of dot titles.
        top = new AIMCustomValuesEditorPanel(frame, 0, db.get());
        bottom = new AIMCustomValuesEditorPanel(frame, 1, db.get());
        top->addObserver(&topHeard);
        bottom->addObserver(&bottomHeard);
        frame->Show();
        EventPump::forMs(20);
    }
    ~AIMCustomValuesEditorPanelTest() override
    {
        // Destroying the frame takes both editors along. It happens in the destructor's body,
        // before the members go, because the editors hold pointers to the database and the
        // listeners.
        frame->Destroy();
        EventPump::forMs(10);
    }

    // What a user's choice in the list raises.
    static void choose(wxComboBox* choice, int index)
    {
        // Selecting in code raises no event in wxWidgets, so the event is built here with the
        // index and text that a user's choice would carry.
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        event.SetString(choice->GetString(unsigned(index)));
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static void leave(wxTextCtrl* box)
    {
        // Raises the event without moving the focus, so the test does not depend on the window
        // system giving it.
        wxFocusEvent event(wxEVT_KILL_FOCUS, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    }
    static wxArrayString entries(wxComboBox* choice)
    {
        wxArrayString out;
        for (unsigned i = 0; i < choice->GetCount(); ++i)
            out.Add(choice->GetString(i));
        return out;
    }

    TempDir dir;
    wxString path;
    std::unique_ptr<AimDisplaySettingsDb> db;
    wxFrame* frame = nullptr;
    AIMCustomValuesEditorPanel* top = nullptr;
    AIMCustomValuesEditorPanel* bottom = nullptr;
    Listener topHeard;
    Listener bottomHeard;
};

TEST_F(AIMCustomValuesEditorPanelTest, ControlsCarryTheirIdsLabelsAndLists)
{
    const struct
    {
        int id;
        const char* kind;
    } controls[] = {{29890, "wxTextCtrl"}, {29891, "wxTextCtrl"}, {29892, "wxTextCtrl"}, {29893, "wxComboBox"},
                    {29894, "wxTextCtrl"}, {29895, "wxComboBox"}, {29896, "wxComboBox"}};
    for (const auto& control : controls)
    {
        wxWindow* window = top->FindWindow(control.id);
        ASSERT_NE(nullptr, window) << control.id;
        // The kind is checked through the wxWidgets run-time class information, by class name.
        EXPECT_TRUE(window->IsKindOf(wxClassInfo::FindClass(control.kind))) << control.id;
    }
    // The conversion is a text to look at; the editor fills it and the user can't type into it.
    EXPECT_FALSE(top->getConversionText()->IsEnabled());

    wxArrayString labels;
    for (wxWindow* child : top->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            if (!label->GetLabel().empty())
                labels.Add(label->GetLabel());
    const char* const expected[] = {"Predefined settings (for AIM Custom)", "Advanced settings",
                                    "(Change these values if the the predefined\nsettings are not suitable for you)",
                                    "AIM Channel ID", "Multiplicator", "Add", "Dot position", "Conversion"};
    // The loop below indexes both lists, so their sizes have to match first.
    ASSERT_EQ(std::size(expected), labels.size());
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(expected[i], labels[i]);

    // No "INVALID" entry; the first dot title is chosen; " " stands first for no channel.
    wxArrayString dots;
    dots.Add("XX.X");
    dots.Add("X.XX");
    dots.Add("No Dot");
    EXPECT_EQ(dots, entries(top->getDotChoice()));
    EXPECT_EQ("XX.X", top->getDotChoice()->GetStringSelection());
    // The bottom row has no invalid title and keeps all four.
    EXPECT_EQ(4u, bottom->getDotChoice()->GetCount());
    wxArrayString names;
    names.Add(" ");
    // Sorted by name, although the script inserts Water first.
    names.Add("Lambda");
    names.Add("Water");
    EXPECT_EQ(names, entries(top->getChannelChoice()));
    EXPECT_EQ(names, entries(top->getPredefinedChoice()));
}

TEST_F(AIMCustomValuesEditorPanelTest, TypedNumbersAreHeldToTheirBounds)
{
    // The bounds are 0 to 255 for the id, 0.0 to 2.0 for the multiplicator and -8192.0 to 57343.0
    // for the addend. A number outside is replaced by the nearest bound, while one inside keeps
    // its text, so -100 does not become -100.0. The id of eleven digits, too large for 32 bits,
    // still has to end at 255.
    const struct
    {
        wxTextCtrl* box;
        const char* typed;
        const char* shown;
    } rows[] = {
        {top->getChannelIdText(), "300", "255"},
        {top->getChannelIdText(), "-5", "0"},
        {top->getChannelIdText(), "12", "12"},
        {top->getChannelIdText(), "99999999999", "255"},
        {top->getMultiplicatorText(), "2.5", "2.0"},
        {top->getMultiplicatorText(), "-0.1", "0.0"},
        {top->getMultiplicatorText(), "1.25", "1.25"},
        {bottom->getAddText(), "60000", "57343.0"},
        {bottom->getAddText(), "-9000", "-8192.0"},
        {bottom->getAddText(), "-100", "-100"},
        // No number counts as 0, which is within.
        {bottom->getAddText(), "-", "-"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.typed);
        // SetValue() raises the text event that the bounds hang on; ChangeValue() would pass them
        // by.
        row.box->SetValue(row.typed);
        EXPECT_EQ(row.shown, row.box->GetValue());
    }
    EXPECT_TRUE(topHeard.heard.empty()) << "a number typed tells nobody until its box is left";
}

TEST_F(AIMCustomValuesEditorPanelTest, TheBlankChannelDoesNothingAndANamedOneSetsItsId)
{
    // ChangeValue() raises no event, so 42 stands in the box without the editor reacting.
    top->getChannelIdText()->ChangeValue("42");
    choose(top->getChannelChoice(), 0);
    EXPECT_EQ("42", top->getChannelIdText()->GetValue());
    EXPECT_TRUE(topHeard.heard.empty());

    choose(top->getPredefinedChoice(), 2);
    // Drops what the top editor's own choice has just told, so that anything heard later must come
    // from the bottom one.
    topHeard.heard.clear();
    // Entry 1 is Lambda, whose id is 105.
    choose(bottom->getChannelChoice(), 1);
    EXPECT_EQ("105", bottom->getChannelIdText()->GetValue());
    ASSERT_EQ(1u, bottomHeard.heard.size());
    EXPECT_EQ("row bottom", bottomHeard.heard[0]);
    EXPECT_EQ(" ", bottom->getPredefinedChoice()->GetStringSelection());
    EXPECT_TRUE(topHeard.heard.empty()) << "the other editor is not touched";
}

TEST_F(AIMCustomValuesEditorPanelTest, APredefinedChannelFillsEveryBoxAndTellsConversionThenRow)
{
    for (AIMCustomValuesEditorPanel* editor : {top, bottom})
    {
        Listener& heard = editor == top ? topHeard : bottomHeard;
        SCOPED_TRACE(editor == top ? "top" : "bottom");
        // Entry 2 is Water. Both editors get the same id, factors and conversion, but each takes
        // the dot title of its own row.
        choose(editor->getPredefinedChoice(), 2);
        EXPECT_EQ("17", editor->getChannelIdText()->GetValue());
        EXPECT_EQ("0.1", editor->getMultiplicatorText()->GetValue());
        EXPECT_EQ("-1000.0", editor->getAddText()->GetValue());
        EXPECT_EQ("y = x/10 - 100", editor->getConversionText()->GetValue());
        EXPECT_EQ(editor == top ? "No Dot" : "X.XXX", editor->getDotChoice()->GetStringSelection());
        EXPECT_EQ("Water", editor->getChannelChoice()->GetStringSelection());
        // The conversion comes first and carries the row as its second number, so the top editor
        // tells "conversion 0 0" and the bottom one "conversion 0 1".
        const std::vector<wxString> expected = {wxString::Format("conversion 0 %d", editor->isBottom()),
                                                editor == top ? "row top" : "row bottom"};
        EXPECT_EQ(expected, heard.heard);
    }
    const size_t before = topHeard.heard.size();
    choose(top->getPredefinedChoice(), 0);
    EXPECT_EQ(before, topHeard.heard.size()) << "the blank entry does nothing";
    EXPECT_EQ("17", top->getChannelIdText()->GetValue());
}

TEST_F(AIMCustomValuesEditorPanelTest, DotPositionsAsReportedByEachRow)
{
    // The top list leaves out value 2, so its third entry has to be reported as 3 and not as its
    // index 2. In the bottom list index and value agree.
    const int topReported[] = {0, 1, 3};
    for (int entry = 0; entry < 3; ++entry)
    {
        choose(top->getDotChoice(), entry);
        EXPECT_EQ(topReported[entry], top->getValues().dot) << entry;
    }
    for (int entry = 0; entry < 4; ++entry)
    {
        choose(bottom->getDotChoice(), entry);
        EXPECT_EQ(entry, bottom->getValues().dot) << entry;
    }
    // One notice for each of the three choices made in the top list.
    EXPECT_EQ(3u, topHeard.heard.size());
    EXPECT_EQ("row top", topHeard.heard.back());

    // What getValues gave comes back through setValues, the top row's value 3 too.
    for (int dot : {0, 1, 3})
    {
        // The title travels along with the position in this record, so the round trip runs with
        // whatever getValues() filled in.
        AIMCustomValues values = top->getValues();
        values.dot = dot;
        top->setValues(values);
        EXPECT_EQ(dot, top->getValues().dot);
    }
}

TEST_F(AIMCustomValuesEditorPanelTest, SetValuesShowsTheRecordAsItIs)
{
    // Lambda gives the conversion box a text, which the record without a conversion must leave
    // standing.
    choose(top->getPredefinedChoice(), 1);
    topHeard.heard.clear();

    AIMCustomValues none;
    // A dash matches no channel id, so both channel lists fall back to their blank entry.
    none.channel = "-";
    none.a = "-";
    none.b = "-";
    none.dotTitle = "X.XX";
    top->setValues(none);
    EXPECT_EQ("-", top->getChannelIdText()->GetValue());
    EXPECT_EQ(" ", top->getPredefinedChoice()->GetStringSelection());
    EXPECT_EQ(" ", top->getChannelChoice()->GetStringSelection());
    EXPECT_EQ("y = x/1000", top->getConversionText()->GetValue()) << "an empty conversion keeps the box";
    EXPECT_EQ("X.XX", top->getDotChoice()->GetStringSelection());

    AIMCustomValues far;
    // 300 and 5 lie outside the bounds for typed numbers, so they show that setValues() does not
    // apply them.
    far.channel = "300";
    far.a = "5";
    far.b = "17";
    far.dot = 0;
    far.conversion = "y = x";
    top->setValues(far);
    EXPECT_EQ("300", top->getChannelIdText()->GetValue()) << "no bounds on a record put in";
    EXPECT_EQ("5", top->getMultiplicatorText()->GetValue());
    EXPECT_EQ("y = x", top->getConversionText()->GetValue());
    EXPECT_EQ("XX.X", top->getDotChoice()->GetStringSelection()) << "an empty title selects by position";

    AIMCustomValues known = far;
    known.channel = "105";
    known.dotTitle = "no such title";
    top->setValues(known);
    EXPECT_EQ("Lambda", top->getChannelChoice()->GetStringSelection());
    EXPECT_EQ("XX.X", top->getDotChoice()->GetStringSelection()) << "an unknown title changes nothing";
    // With the title empty again the position decides, and 9 lies past the three entries of the
    // top list.
    known.dotTitle.clear();
    known.dot = 9;
    top->setValues(known);
    EXPECT_EQ("XX.X", top->getDotChoice()->GetStringSelection()) << "nor does a position past the list";
    EXPECT_TRUE(topHeard.heard.empty()) << "putting a record in tells nobody";
}

TEST_F(AIMCustomValuesEditorPanelTest, LeavingANumberBoxTellsWhichBoxAndDropsThePredefinedChoice)
{
    choose(bottom->getPredefinedChoice(), 1);
    bottomHeard.heard.clear();
    // The id is changed silently, so the name list can follow it only when the box is left.
    bottom->getChannelIdText()->ChangeValue("17");
    leave(bottom->getChannelIdText());
    EXPECT_EQ(" ", bottom->getPredefinedChoice()->GetStringSelection());
    EXPECT_EQ("Water", bottom->getChannelChoice()->GetStringSelection()) << "the name follows the id";
    // The text of this box did not change, yet leaving it is told as well.
    leave(bottom->getAddText());
    const std::vector<wxString> expected = {"left 1", "left 1"};
    EXPECT_EQ(expected, bottomHeard.heard);
    // The senders are kept as void pointers, and those compare equal only if they were made from
    // the same base class. Hence the cast to wxWindow before the address is taken.
    const std::vector<void*> boxes = {static_cast<wxWindow*>(bottom->getChannelIdText()),
                                      static_cast<wxWindow*>(bottom->getAddText())};
    EXPECT_EQ(boxes, bottomHeard.senders);
}

TEST(AIMCustomValuesEditorPanelFileTest, WithoutADatabaseTheListsAreEmptyAndNothingIsThrown)
{
    TempDir dir;
    const wxString missing = dir.file("aimdsettings.db");
    AimDisplaySettingsDb db(missing);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "no settings");
    AIMCustomValuesEditorPanel* editors[2] = {};
    EXPECT_NO_THROW(editors[0] = new AIMCustomValuesEditorPanel(frame, 0, &db));
    // One editor gets a database whose file is missing, the other no database at all; both must
    // come up.
    EXPECT_NO_THROW(editors[1] = new AIMCustomValuesEditorPanel(frame, 1, nullptr));
    for (AIMCustomValuesEditorPanel* editor : editors)
    {
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(0u, editor->getDotChoice()->GetCount());
        // The blank entry is the editor's own and needs no database.
        EXPECT_EQ(1u, editor->getChannelChoice()->GetCount());
        // With no dot entry to select there is no position to report.
        EXPECT_EQ(wxNOT_FOUND, editor->getValues().dot);
    }
    // Looking for settings must not leave an empty file behind.
    EXPECT_FALSE(wxFileExists(missing));
    frame->Destroy();
    EventPump::forMs(10);
}
}

namespace
{
// Typed key by key through the X server: every step is held to the bounds as it comes.
TEST(AIMCustomValuesEditorPanelKeysTest, KeysTypedIntoTheBoxesEndWithinTheBounds)
{
    CanvasProbes::PointerLock lock;
    TempDir dir;
    const wxString path = dir.file("aimdsettings.db");
    SqlScript::run(path, kEditorRows);
    AimDisplaySettingsDb db(path);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "custom values typed", wxPoint(40, 40), wxSize(520, 320),
                              wxBORDER_NONE);
    auto* editor = new AIMCustomValuesEditorPanel(frame, 1, &db);
    Listener heard;
    editor->addObserver(&heard);
    frame->Show();
    frame->Raise();
    ASSERT_TRUE(EventPump::until([&] { return editor->IsShownOnScreen(); }, 3000));
    EventPump::forMs(150);
    // Key presses go to the window that has the focus, so without it the rows below would prove
    // nothing.
    ASSERT_TRUE(CanvasProbes::focusFrame(frame));

    // Words name keys, so "2 period 5" types 2.5. The bounds act after every key: 3 and 30 stand,
    // then 300 becomes 255. A lone minus counts as 0 and stays, otherwise no negative number could
    // be typed; -9, -90 and -900 are within, and -9000 ends at -8192.0.
    const struct
    {
        wxTextCtrl* box;
        const char* keys;
        const char* shown;
    } rows[] = {
        {editor->getChannelIdText(), "3 0 0", "255"},
        {editor->getMultiplicatorText(), "2 period 5", "2.0"},
        {editor->getAddText(), "minus 9 0 0 0", "-8192.0"},
        {editor->getChannelIdText(), "1 2", "12"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.keys);
        row.box->SetFocus();
        // Emptied first, because the id box is used twice and 12 would otherwise join the 255 left
        // there.
        row.box->Clear();
        EventPump::forMs(50);
        ASSERT_TRUE(CanvasProbes::key(row.keys));
        // The result of the wait is not used; the comparison below fails with the text that was
        // actually in the box.
        EventPump::until([&] { return row.box->GetValue() == row.shown; }, 1000);
        EXPECT_EQ(row.shown, row.box->GetValue());
    }
    // Leaving the boxes by focus told the listener which box each time.
    editor->getConversionText()->Enable();
    // The last row's box is left only when another control takes the focus. The conversion box
    // serves for that, once it is enabled.
    editor->getConversionText()->SetFocus();
    EventPump::until([&] { return heard.heard.size() >= 4; }, 1000);
    // Four rows mean four boxes left: id, multiplicator, addend and the id again, which is why the
    // last sender is the id box.
    ASSERT_GE(heard.heard.size(), 4u);
    EXPECT_EQ("left 1", heard.heard.front());
    EXPECT_EQ(static_cast<void*>(static_cast<wxWindow*>(editor->getChannelIdText())), heard.senders.back());
    // The listener is a local of this test, so it is taken off before the editor is torn down.
    editor->removeObserver(&heard);
    frame->Destroy();
    EventPump::forMs(10);
}
}
