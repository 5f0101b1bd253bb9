/*
 * Checks dialog pages from description to stored value: a test lists a dialog's fields, page()
 * turns them into controls, hand-made toolkit events act on those controls, and the outcome is
 * read back through the manager. The working model holds what the user edits and the mirror what
 * the ECU holds; where the two differ, the text turns red. A scripted validator supplies the
 * results that mark the rows. A second fixture adds firmware files on disk and loads values from
 * dropped files into a page that is already built.
 */
#include "tuning/editors/STViewerComboBox.h"
#include "tuning/editors/STViewerComboBoxSpec.h"
#include "tuning/editors/STViewerTextCtrl.h"
#include "tuning/editors/StaticLabel.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "tuning/userdialogs/UserDialogFrame.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/UserDialog.h"
#include "shell/gui/ConfigValidatorBase.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "tuning/editors/RefreshProbe.h"
#include "support/CanvasDialogSupport.h"
#include "support/EventPump.h"
#include "support/LogCapture.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// The header warning draws with the program's theme.
::testing::Environment* const kTheme = ::testing::AddGlobalTestEnvironment(new CanvasDialogSupport::DefaultTheme);

// Hands its viewers the results it is given and records what the model held at each run.
class ScriptedValidator : public ConfigValidatorBase
{
public:
    // The order matters: the run is counted and the hook called before the viewers hear of the
    // results, so the hook sees the state as it was when the check began.
    void validateModel(STDataModelBase* model) override
    {
        ++runs;
        lastModel = model;
        if (onValidate)
            onValidate();
        for (ConfigValidatorViewerBase* viewer : m_viewers)
            viewer->onValidate(results);
    }
    // Lets a test see that a page joins the validator when it is built and leaves it when it is
    // destroyed.
    size_t viewerCount() const { return m_viewers.size(); }

    // Keyed by symbol name and handed whole to each viewer, so a name absent from the map means
    // that its row has no finding.
    wxStringToStringHashMap results;
    int runs = 0;
    STDataModelBase* lastModel = nullptr;
    // Tests set this to a lambda that captures their locals by reference, so it must not be called
    // once the test body has ended; the fixture's destructor clears it first.
    std::function<void()> onValidate;
};

// Makes a one-byte symbol with factor 1 and no shift, so raw and physical values are equal until a
// caller sets another scaling. The symbol is allocated here and handed over to the symbol manager
// by the callers.
Symbol* makeScalar(const wxString& name, int offset, const wxString& units, double lo, double hi, int digits)
{
    auto* s = new Symbol;
    s->setDefinition(name, units, true, 5, offset);
    s->setStorage(false, 1);
    s->setScaling(1, 0, lo, hi, digits);
    return s;
}

// Bits lo to hi select the entry and ofs is added when an entry has no name. With bits 0 to 2, ofs
// 1 and two names there are eight entries: the two names, then raw 2 shown as "3" up to raw 7
// shown as "8".
Symbol* makeBits(const wxString& name, int offset, int lo, int hi, int ofs, std::initializer_list<const char*> names,
                 const wxString& units = wxString())
{
    auto* s = new Symbol;
    s->setDefinition(name, units, true, 5, offset);
    s->setStorage(false, 1);
    wxArrayString list;
    for (const char* n : names)
        list.push_back(n);
    s->setBits(lo, hi, ofs, list);
    return s;
}

// A program tree with the row icons, a description's symbols on page 5, both models and the
// facade over them, and a frame to build pages in.
class UserDialogTemplateTest : public ::testing::Test
{
protected:
    UserDialogTemplateTest()
    {
        // File names are appended to this path directly, so it has to end in a separator.
        const wxString icons = DirHelper::getDir(DirHelper::DIR_ICONS, true);
        // The copy below does not create directories, so the target has to exist first.
        DirHelper::makePath(icons);
        for (const char* file : {"ul-warning-m.png", "ul-error-m.png", "green_right_arrow_m.png"})
            wxCopyFile(wxString(TestPaths::dataDir()) + "/../../resources/tree/graphics/icons/" + file, icons + file);
        symbols.addSymbol(makeScalar("reqFuel", 4, "ms", 0, 25.5, 1));
        Symbol* idle = makeScalar("idleRpm", 7, "rpm", 500, 2000, 0);
        // One raw step is 10 rpm, so the range 500 to 2000 is raw 50 to 200 and still fits in a
        // byte.
        idle->setScaling(10, 0, 500, 2000, 0);
        symbols.addSymbol(idle);
        symbols.addSymbol(makeScalar("whole", 8, "", 0, 255, 0));
        symbols.addSymbol(makeScalar("fine", 9, "", 0, 255, 3));
        Symbol* companion = makeScalar("companion", 10, "kPa", 0, 60, 2);
        // A quarter per raw step keeps the test values exact in binary: 7.25 is raw 29 and 3 is
        // raw 12.
        companion->setScaling(0.25, 0, 0, 60, 2);
        symbols.addSymbol(companion);
        // Two bits give four raw values, of which 2 and 3 carry the name INVALID.
        symbols.addSymbol(makeBits("mode", 3, 0, 1, 0, {"Off", "On", "INVALID", "INVALID"}, "position"));
        symbols.addSymbol(makeBits("wheel", 11, 0, 2, 1, {"60-2", "36-1"}, "t"));
        // Raw 0 and 1 share a name on purpose, to show which of them a choice by name stores.
        symbols.addSymbol(makeBits("twin", 12, 0, 1, 0, {"Same", "Same", "other", "Two"}));
        // Both models are built from the symbol list, so every symbol has to be added before this
        // point. A fixture that adds one later has to build the models again.
        working = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        mirror = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        // The manager gets plain pointers; the models stay owned by the fixture.
        manager.setWorkingModel(working.get());
        manager.setEcuModel(mirror.get());
        // While offline, a committed value stays pending, which is what changed() looks for.
        manager.setOnline(false);
        frame = new wxFrame(nullptr, wxID_ANY, "page");
        frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    }
    ~UserDialogTemplateTest() override
    {
        // The test body is over by now, and with it the locals that the hook may refer to.
        validator.onValidate = nullptr;
        // A frame is only queued for deletion here and goes when events are next handled. Pumping
        // them now lets the pages leave the validator and the manager while those members still
        // exist.
        frame->Destroy();
        EventPump::forMs(10);
    }

    // The name has to be one that was added to the symbols, since the pointer found is
    // dereferenced straight away.
    const Symbol& symbol(const char* name) { return *symbols.find(name); }
    // Writes to the models directly, past the manager, to set a common starting value without
    // marking it as a pending change. The controls are not told, so a test calls update() itself.
    void both(const char* name, double value)
    {
        working->setCellValue(symbol(name), 0, 0, value);
        mirror->setCellValue(symbol(name), 0, 0, value);
    }
    // Reads the working value: after an edit this is the new number even while the mirror holds
    // the old one.
    double value(const char* name) { return double(manager.getValue(symbol(name), 0, 0)); }
    bool changed(const char* name) { return manager.getChangedCells().count(name) == 1; }

    // Focus names and manager are set before Create, which builds the rows and runs the validator
    // once if there is one. The page becomes a child of the frame, so it is deleted with the frame
    // unless a test destroys it earlier.
    UserDialogTemplate* page(UserDialog& dialog, ScriptedValidator* validator = nullptr,
                             const wxArrayString& focus = wxArrayString())
    {
        auto* made = new UserDialogTemplate;
        made->setFocusSymbols(focus);
        made->setDataMgr(&manager);
        made->Create(frame, &dialog, &symbols, validator);
        frame->GetSizer()->Add(made, 1, wxEXPAND);
        made->updateAll();
        return made;
    }

    // Looks at direct children only and returns null when none has the type, which tests also use
    // to prove that a kind of control is absent.
    template <class T>
    static T* first(wxWindow* parent)
    {
        for (wxWindow* child : parent->GetChildren())
            if (auto* found = dynamic_cast<T*>(child))
                return found;
        return nullptr;
    }
    // Keeps the order in which the children were created, so index 0 is the first field of that
    // type in the dialog.
    template <class T>
    static std::vector<T*> all(wxWindow* parent)
    {
        std::vector<T*> found;
        for (wxWindow* child : parent->GetChildren())
            if (auto* one = dynamic_cast<T*>(child))
                found.push_back(one);
        return found;
    }
    static std::vector<wxString> choices(wxComboBox* box)
    {
        std::vector<wxString> out;
        for (unsigned i = 0; i < box->GetCount(); ++i)
            out.push_back(box->GetString(i));
        return out;
    }
    // A window without a tooltip gives an empty string, the same as one whose tooltip has no text.
    static wxString tip(wxWindow* window)
    {
        return window->GetToolTip() ? window->GetToolTip()->GetTip() : wxString();
    }
    // What the grid holds at (row, column); null when the cell is empty.
    static wxWindow* cell(UserDialogTemplate* page, int row, int column)
    {
        wxGBSizerItem* item = page->getGrid()->FindItemAtPosition(wxGBPosition(row, column));
        return item ? item->GetWindow() : nullptr;
    }
    // Setting the selection in code sends no event, so one is made by hand. It is processed before
    // select() returns, so the stored value can be checked on the next line. The text has to be in
    // the list.
    void select(wxComboBox* box, const wxString& text)
    {
        box->SetStringSelection(text);
        wxCommandEvent event(wxEVT_COMBOBOX, box->GetId());
        event.SetEventObject(box);
        event.SetString(text);
        box->GetEventHandler()->ProcessEvent(event);
    }
    // The event goes straight to the window's handlers, so the test needs neither keyboard focus
    // nor a visible window.
    static void key(wxWindow* window, int code, bool shift)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.m_shiftDown = shift;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }
    static void enter(wxTextCtrl* field)
    {
        wxCommandEvent event(wxEVT_TEXT_ENTER, field->GetId());
        event.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(event);
    }

    // Declared first, so it is set up before the other members and the constructor body, and
    // removed after them.
    SettingsDir settings;
    // Outlives the pages, which leave it when they go.
    ScriptedValidator validator;
    // Declared ahead of the models and the manager, so that it is destroyed after them.
    SymbolMgr symbols;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    STDataMgrFacade manager;
    wxFrame* frame;
};
}

TEST_F(UserDialogTemplateTest, EntryListsDropInvalidOtherAndRepeats)
{
    // "entries" is the full list with one name per raw value, so its index is the raw number;
    // "offered" is what the user may pick from it.
    struct Case
    {
        const char* symbol;
        std::vector<wxString> entries;
        std::vector<wxString> offered;
    };
    const Case cases[] = {
        {"mode", {"Off", "On", "INVALID", "INVALID"}, {"Off", "On"}},
        {"wheel", {"60-2", "36-1", "3", "4", "5", "6", "7", "8"}, {"60-2", "36-1", "3", "4", "5", "6", "7", "8"}},
        {"twin", {"Same", "Same", "other", "Two"}, {"Same", "Two"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.symbol);
        const wxArrayString entries = STViewerComboBox::makeEntries(symbol(c.symbol));
        EXPECT_EQ(std::vector<wxString>(entries.begin(), entries.end()), c.entries);
        auto* box = new STViewerComboBox(frame, symbol(c.symbol), wxString());
        EXPECT_EQ(choices(box), c.offered);
        EXPECT_EQ(box->getName(), wxString("STViewerComboBox - symbol: ") + c.symbol);
        // Each box is a child of the shared frame and would otherwise stay there until the fixture
        // ends.
        box->Destroy();
    }
}

TEST_F(UserDialogTemplateTest, ChoiceShowsInvalidUntilAValidNameIsChosenAndStoresTheLowerRawValue)
{
    UserDialog dialog("modes", "Modes", 0);
    dialog.addField("Mode", "mode", wxString());
    dialog.addField("Twin", "twin", wxString());
    UserDialogTemplate* made = page(dialog);
    auto boxes = all<STViewerComboBox>(made);
    ASSERT_EQ(boxes.size(), 2u);
    STViewerComboBox* mode = boxes[0];

    // Raw 2 is the third entry of "mode", INVALID. The box must show it although it is not
    // normally offered, and add it to the list once, not twice.
    both("mode", 2);
    mode->update();
    EXPECT_EQ(mode->GetValue(), "INVALID");
    EXPECT_EQ(choices(mode), (std::vector<wxString>{"Off", "On", "INVALID"}));
    EXPECT_EQ(mode->GetForegroundColour(), *wxBLACK);
    // Picking a valid name takes INVALID out of the list again, so it cannot be chosen afterwards.
    select(mode, "On");
    EXPECT_EQ(choices(mode), (std::vector<wxString>{"Off", "On"}));
    EXPECT_DOUBLE_EQ(value("mode"), 1);
    EXPECT_TRUE(changed("mode"));
    // The colour is set on update, not on selection. The working value is now 1 and the mirror
    // still 2, hence red.
    mode->update();
    EXPECT_EQ(mode->GetForegroundColour(), *wxRED);

    select(boxes[1], "Same");
    // Raw 1 is also called "Same". Picking the name again must store 0, which shows that the first
    // entry with that name wins.
    both("twin", 1);
    select(boxes[1], "Same");
    EXPECT_DOUBLE_EQ(value("twin"), 0);
}

TEST_F(UserDialogTemplateTest, ChoiceTruncatesTowardZeroAndLogsAValueOutsideItsEntries)
{
    struct Case
    {
        double scale;
        double trans;
        double physical;
        wxString shown;
        bool logged;
    };
    // 2.9 becomes entry 2, INVALID. -0.5 becomes 0 and shows "Off", where rounding down would give
    // -1 and no entry. A true -1 has no entry, so it is logged and the box keeps the text it had.
    const Case cases[] = {
        {0.1, 0, 2.9, "INVALID", false},
        {1, -0.5, -0.5, "Off", false},
        {1, -1, -1, "On", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.physical);
        // A scaled byte read as a choice of eight, so that a value can fall between raw steps.
        Symbol field = symbol("whole");
        field.m_bitHi = 1;
        field.m_bitFields = symbol("mode").m_bitFields;
        field.setScaling(c.scale, c.trans, 0, 0, 0);
        auto* box = new STViewerComboBox(frame, field, wxString());
        // No page does it here, so the box is registered by hand. It is unregistered before
        // Destroy so that the manager keeps no pointer to a deleted window.
        manager.registerViewer(box);
        working->setCellValue(field, 0, 0, c.physical);
        ASSERT_NEAR(double(manager.getValue(field, 0, 0)), c.physical, 1e-9);
        // A known text to start from: if update() leaves the box alone, "On" is still there, as
        // the last case expects.
        box->SetValue("On");
        LogCapture log;
        box->update();
        EXPECT_EQ(box->GetValue(), c.shown);
        EXPECT_EQ(log.countContainingAtAnyLine("virtual void STViewerComboBox::update() in line:# Invalid value: -1"),
                  c.logged ? 1u : 0u);
        if (c.logged)
        {
            // Send after that writes nothing of its own.
            box->storeValues();
            EXPECT_FALSE(changed("whole"));
        }
        manager.unregisterViewer(box);
        box->Destroy();
    }
}

TEST_F(UserDialogTemplateTest, TextFieldFormatsByDigitsAndStoresOnlyWholeNumbersWithinLimits)
{
    UserDialog dialog("numbers", "Numbers", 0);
    dialog.addField("Whole", "whole", wxString());
    dialog.addField("Fine", "fine", wxString());
    dialog.addField("Idle", "idleRpm", wxString());
    UserDialogTemplate* made = page(dialog);
    auto fields = all<STViewerTextCtrl>(made);
    ASSERT_EQ(fields.size(), 3u);
    // A changed copy is put into the field in place of its own symbol. With a factor of 0.1, 12.4
    // is raw 124, a fraction that zero digits must show as "12".
    Symbol tenths = symbol("whole");
    tenths.setScaling(0.1, 0, 0, 25.5, 0);
    fields[0]->m_symbol = tenths;
    working->setCellValue(tenths, 0, 0, 12.4);
    fields[0]->update();
    EXPECT_EQ(fields[0]->GetValue(), "12");
    Symbol fine = symbol("fine");
    fine.setScaling(0.1, 0, 0, 25.5, 3);
    fields[1]->m_symbol = fine;
    working->setCellValue(fine, 0, 0, 12.4);
    fields[1]->update();
    EXPECT_EQ(fields[1]->GetValue(), "12.400");
    EXPECT_EQ(fields[1]->m_format, "%.3f");
    // Two different names: getName() belongs to the viewer and carries the symbol, while GetName()
    // is the toolkit's window name and carries the field's label.
    EXPECT_EQ(fields[2]->getName(), "STViewerTextCtrl - symbol: idleRpm");
    EXPECT_EQ(fields[2]->GetName(), "Idle");

    both("idleRpm", 800);
    // A decimal comma, letters, an empty text, a number above 2000 and one below 500. Each has to
    // leave the value at 800 and nothing pending.
    for (const char* typed : {"1,5", "abc", "", "2500", "400"})
    {
        SCOPED_TRACE(typed);
        // ChangeValue sends no text event, so nothing is stored before the explicit call below.
        fields[2]->ChangeValue(typed);
        fields[2]->storeValues();
        EXPECT_DOUBLE_EQ(value("idleRpm"), 800);
        EXPECT_FALSE(changed("idleRpm"));
    }
    fields[2]->ChangeValue("950");
    fields[2]->storeValues();
    EXPECT_DOUBLE_EQ(value("idleRpm"), 950);
}

TEST_F(UserDialogTemplateTest, TabAndEnterApplyShiftTabDoesNotAndTheColourFollowsTheMirror)
{
    UserDialog dialog("idle", "Idle", 0);
    dialog.addField("Idle", "idleRpm", wxString());
    dialog.addField("Whole", "whole", wxString());
    UserDialogTemplate* made = page(dialog, &validator);
    RefreshProbe probe;
    manager.registerViewer(&probe);
    STViewerTextCtrl* idle = all<STViewerTextCtrl>(made)[0];
    both("idleRpm", 800);
    idle->update();
    EXPECT_EQ(idle->GetForegroundColour(), *wxBLACK);

    idle->ChangeValue("900");
    // Shift+Tab moves back without applying: the typed 900 stays in the field only.
    key(idle, WXK_TAB, true);
    EXPECT_DOUBLE_EQ(value("idleRpm"), 800);

    // Stored and committed (offline: left pending), the refresh still to come, then checked.
    double seen = -1;
    int updatesSeen = -1;
    validator.onValidate = [&] {
        seen = value("idleRpm");
        updatesSeen = probe.updates;
    };
    const int runs = validator.runs;
    // Compared with the count noted inside the hook: equal numbers prove that the check ran before
    // any viewer was refreshed.
    const int before = probe.updates;
    key(idle, WXK_TAB, false);
    EXPECT_DOUBLE_EQ(seen, 900);
    EXPECT_EQ(updatesSeen, before);
    EXPECT_GT(validator.runs, runs);
    EXPECT_EQ(validator.lastModel, working.get());
    EXPECT_TRUE(changed("idleRpm"));
    // The refresh comes through the event loop, so the colour and text below mean nothing until
    // the probe has seen it.
    ASSERT_TRUE(EventPump::until([&] { return probe.updates > before; }, 2000));
    EXPECT_EQ(idle->GetForegroundColour(), *wxRED);
    EXPECT_EQ(idle->GetValue(), "900");

    idle->ChangeValue("1000");
    enter(idle);
    EXPECT_DOUBLE_EQ(value("idleRpm"), 1000);
    // Back to what the ECU holds: black again.
    idle->ChangeValue("800");
    enter(idle);
    // Gives the pending refresh time to run, since that is what turns the text black again.
    EventPump::forMs(50);
    EXPECT_FALSE(changed("idleRpm"));
    EXPECT_EQ(idle->GetForegroundColour(), *wxBLACK);
}

// Data arriving from the ECU refreshes every field; it threw away a value the user was typing,
// so that Enter then found the old text and applied nothing.
TEST_F(UserDialogTemplateTest, ARefreshWhileAValueIsTypedKeepsTheTypingWhereItThrewItAway)
{
    UserDialog dialog("idle", "Idle", 0);
    dialog.addField("Idle", "idleRpm", wxString());
    UserDialogTemplate* made = page(dialog, &validator);
    STViewerTextCtrl* idle = all<STViewerTextCtrl>(made)[0];
    both("idleRpm", 800);
    idle->update();
    EXPECT_EQ(idle->GetValue(), "800");

    // What the user types marks the field as edited, as the toolkit does for keys.
    idle->ChangeValue("950");
    // Needed because ChangeValue leaves the field unmodified, and an unmodified field takes the
    // new data on the next update.
    idle->MarkDirty();
    // Plays the part of data arriving from the ECU: 820 is now the held value, while 950 stands in
    // the field.
    both("idleRpm", 820);
    idle->update();
    EXPECT_EQ(idle->GetValue(), "950");
    enter(idle);
    EXPECT_DOUBLE_EQ(value("idleRpm"), 950);
    // Applied, the typing is over: the next refresh shows the data again.
    both("idleRpm", 870);
    idle->update();
    EXPECT_EQ(idle->GetValue(), "870");
}

TEST_F(UserDialogTemplateTest, CompanionChoiceStoresAndCommitsWhatWasTypedAndIgnoresAnUnchangedText)
{
    UserDialog dialog("boost", "Boost", 0);
    // The companion name makes this row an editable choice: the list picks the value of "mode",
    // while typed text is the value of "companion".
    dialog.addField("Mode", "mode", wxString(), "companion");
    UserDialogTemplate* made = page(dialog);
    auto* spec = first<STViewerComboBoxSpec>(made);
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(first<STViewerComboBox>(made), nullptr);
    EXPECT_EQ(spec->getName(), "STViewerComboBoxSpec - symbol: mode");
    both("companion", 3);
    spec->update();
    // The format comes from the companion's two digits, not from the bit field.
    EXPECT_EQ(spec->GetValue(), "3.00");

    wxFocusEvent in(wxEVT_SET_FOCUS);
    spec->GetEventHandler()->ProcessEvent(in);
    wxFocusEvent out(wxEVT_KILL_FOCUS);
    // Leaving the field stores its text only if it differs from the text at focus-in; here it does
    // not, so nothing may become pending.
    spec->GetEventHandler()->ProcessEvent(out);
    EXPECT_TRUE(manager.getChangedCells().empty());

    spec->GetEventHandler()->ProcessEvent(in);
    spec->ChangeValue("7.25");
    spec->GetEventHandler()->ProcessEvent(out);
    EXPECT_DOUBLE_EQ(value("companion"), 7.25);
    EXPECT_TRUE(changed("companion"));
    EXPECT_FALSE(changed("mode"));
    EventPump::forMs(50);
    EXPECT_EQ(spec->GetForegroundColour(), *wxRED);

    // Picking from the list goes to "mode" alone, and the companion keeps the 7.25 typed before.
    select(spec, "On");
    EXPECT_TRUE(spec->isSelectionMade());
    EXPECT_DOUBLE_EQ(value("mode"), 1);
    EXPECT_DOUBLE_EQ(value("companion"), 7.25);
}

TEST_F(UserDialogTemplateTest, RowsCarryMarkerLabelControlUnitsAndStatusInFiveColumns)
{
    UserDialog dialog("rows", "Rows", 0);
    // A field without a symbol name becomes a heading: the "!" is taken off and turns it red, and
    // the text is bold and spans four columns.
    dialog.addField("!Fuel", "", wxString());
    dialog.addField("Required fuel", "reqFuel", wxString());
    dialog.addField("!Idle", "idleRpm", wxString());
    // Names no known symbol, to see that the row reports this and that the rows after it are still
    // built.
    dialog.addField("!Lost", "nowhere", wxString());
    dialog.addField("Wheel", "wheel", wxString());
    dialog.addField("Mode", "mode", wxString());
    dialog.addField("Twin", "twin", wxString());
    dialog.addField("Wh!ole", "whole", wxString());
    const wxArrayString focus(1, "reqFuel");
    wxArrayString both_;
    both_.push_back("reqFuel");
    both_.push_back("IDLERPM");
    UserDialogTemplate* made = page(dialog, nullptr, both_);

    auto* heading = dynamic_cast<wxStaticText*>(cell(made, 0, 0));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->GetLabel(), "Fuel");
    EXPECT_EQ(heading->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_EQ(heading->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(made->getGrid()->FindItem(heading)->GetSpan().GetColspan(), 4);

    // Scalar: arrow, label with limits, field, units, icon.
    auto* arrow = dynamic_cast<wxStaticBitmap*>(cell(made, 1, 0));
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetBitmap().IsOk());
    auto* label = dynamic_cast<wxStaticText*>(cell(made, 1, 1));
    ASSERT_NE(label, nullptr);
    // Limits appear with the six decimals of a plain %f, whatever number of digits the symbol has.
    EXPECT_EQ(tip(label), "reqFuel - max : 25.500000, min : 0.000000");
    EXPECT_NE(dynamic_cast<STViewerTextCtrl*>(cell(made, 1, 2)), nullptr);
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 1, 3))->GetLabel(), "ms");
    EXPECT_EQ(cell(made, 1, 4), made->getStatusIcon("reqFuel"));
    EXPECT_EQ(made->getGrid()->GetHGap(), 0);
    EXPECT_EQ(made->getGrid()->GetVGap(), 0);
    EXPECT_EQ(made->getGrid()->FindItem(label)->GetBorder(), 3);

    // A focus name in another case gets no arrow; the "!" rule applies.
    EXPECT_FALSE(dynamic_cast<wxStaticBitmap*>(cell(made, 2, 0))->GetBitmap().IsOk());
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 2, 1))->GetLabel(), "Idle");
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 2, 1))->GetForegroundColour(), wxColour(255, 0, 0));

    // Missing symbol: the label as written, the message in red, nothing bound.
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 3, 0))->GetLabel(), "!Lost");
    auto* missing = dynamic_cast<wxStaticText*>(cell(made, 3, 1));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetLabel(), "variable 'nowhere' not found in the ini file!!!");
    EXPECT_EQ(missing->GetForegroundColour(), wxColour(255, 0, 0));
    EXPECT_NE(dynamic_cast<wxStaticText*>(cell(made, 3, 0))->GetForegroundColour(), wxColour(255, 0, 0));

    // Bit-field units cut or padded to six; none: the icon moves left.
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 4, 3))->GetLabel(), "t     ");
    EXPECT_EQ(tip(dynamic_cast<wxStaticText*>(cell(made, 4, 1))), "wheel");
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 5, 3))->GetLabel(), "positi");
    // "twin" and "whole" have no units, so nothing fills the units column and the status icon
    // takes column 3 instead of 4.
    EXPECT_EQ(cell(made, 6, 3), made->getStatusIcon("twin"));
    EXPECT_EQ(cell(made, 7, 3), made->getStatusIcon("whole"));
    // Only a leading "!" is a marker; inside the label it is ordinary text.
    EXPECT_EQ(dynamic_cast<wxStaticText*>(cell(made, 7, 1))->GetLabel(), "Wh!ole");
    EXPECT_NE(dynamic_cast<wxStaticText*>(cell(made, 7, 1))->GetForegroundColour(), wxColour(255, 0, 0));

    EXPECT_EQ(made->getResultSymbols(),
              wxArrayString(std::vector<wxString>{"reqFuel", "idleRpm", "wheel", "mode", "twin", "whole"}.size(),
                            std::vector<wxString>{"reqFuel", "idleRpm", "wheel", "mode", "twin", "whole"}.data()));
    // Eight rows less the heading and the missing symbol.
    EXPECT_EQ(made->getViewers().size(), 6u);
    EXPECT_EQ(manager.getViewers().size(), 6u);
    // The page's minimum follows its rows.
    EXPECT_GE(made->GetMinSize().GetHeight(), made->getGrid()->GetMinSize().GetHeight());
    EXPECT_GT(made->GetMinSize().GetHeight(), 8 * 10);
}

TEST_F(UserDialogTemplateTest, MessagesBecomePlainTextInOnePassPerStep)
{
    struct Case
    {
        const char* message;
        const char* plain;
    };
    // One pass joins pairs but does not start again: of three spaces the first two become one and
    // the third remains, giving two. Line breaks behave the same way. The last case shows a tab
    // turned into a space, the carriage return dropped and the end trimmed.
    const Case cases[] = {
        {"Error<br><b>word</b>", "Error\nword"},
        {"a   b", "a  b"},
        {"a\n\n\nb", "a\n\nb"},
        {"Warning see <a href=\"menu://x\">the fuel dialog</a>$MENU_LINK", "Warning see the fuel dialog"},
        {"x\ty\r\nz \n ", "x y\nz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserDialogTemplate::plainMessage(c.message), c.plain) << c.message;
}

TEST_F(UserDialogTemplateTest, ValidationMarksRowsAndASecondRunClearsOldMarks)
{
    UserDialog dialog("checked", "Checked", 0);
    dialog.addField("Fuel", "reqFuel", wxString());
    dialog.addField("Idle", "idleRpm", wxString());
    dialog.addField("Whole", "whole", wxString());
    dialog.addField("Mode", "mode", wxString(), "companion");
    // Set before page(), because building the page already runs the check. The text's first word
    // decides the icon: "Error" or "Warning". Other text gets no icon, but still a tooltip and an
    // orange label.
    validator.results["reqFuel"] = "Error<br><b>too rich</b>";
    validator.results["idleRpm"] = "Warning: <a href=\"x\">link</a>";
    validator.results["whole"] = "Note only";
    validator.results["mode"] = "Error on mode";
    UserDialogTemplate* made = page(dialog, &validator);
    EXPECT_EQ(validator.runs, 1);
    EXPECT_EQ(validator.viewerCount(), 1u);
    const wxColour orange(205, 109, 13);

    EXPECT_TRUE(made->getStatusIcon("reqFuel")->GetBitmap().IsSameAs(UserDialogTemplate::errorIcon()));
    EXPECT_EQ(tip(made->getStatusIcon("reqFuel")), "Error\ntoo rich");
    EXPECT_TRUE(made->getStatusIcon("idleRpm")->GetBitmap().IsSameAs(UserDialogTemplate::warningIcon()));
    EXPECT_EQ(tip(made->getStatusIcon("idleRpm")), "Warning: link");
    EXPECT_FALSE(made->getStatusIcon("whole")->GetBitmap().IsOk());
    EXPECT_EQ(tip(made->getStatusIcon("whole")), "Note only");
    for (const char* name : {"reqFuel", "idleRpm", "whole"})
        EXPECT_EQ(made->getLabel(name)->GetBackgroundColour(), orange) << name;
    // A choice with a companion shows no results.
    EXPECT_FALSE(made->getStatusIcon("mode")->GetBitmap().IsOk());
    EXPECT_NE(made->getLabel("mode")->GetBackgroundColour(), orange);

    // Only "idleRpm" is reported now, so the row of "reqFuel" has to lose its mark, and the
    // warning icon has to become an error icon.
    validator.results.clear();
    validator.results["idleRpm"] = "Error again";
    validator.validateModel(working.get());
    EXPECT_FALSE(made->getStatusIcon("reqFuel")->GetBitmap().IsOk());
    EXPECT_NE(made->getLabel("reqFuel")->GetBackgroundColour(), orange);
    EXPECT_TRUE(made->getStatusIcon("idleRpm")->GetBitmap().IsSameAs(UserDialogTemplate::errorIcon()));

    // A child window is deleted at once, unlike a frame, so both lists can be checked on the next
    // lines.
    made->Destroy();
    EXPECT_EQ(validator.viewerCount(), 0u);
    EXPECT_TRUE(manager.getViewers().empty());
}

TEST_F(UserDialogTemplateTest, EmptyDialogStillValidatesOnceAndStaticLabelKeepsItsOrientation)
{
    UserDialog dialog("empty", "Empty", 0);
    UserDialogTemplate* made = page(dialog, &validator);
    EXPECT_EQ(validator.runs, 1);
    EXPECT_TRUE(made->getViewers().empty());
    auto* upright = new StaticLabel(frame, "Load", false);
    auto* turned = new StaticLabel(frame, "Load", true);
    EXPECT_EQ(upright->GetLabel(), "Load");
    EXPECT_FALSE(upright->isVertical());
    EXPECT_TRUE(turned->isVertical());
}

namespace
{
// The firmware's header and description in the program tree, its identity registered, and a
// page of four symbols with values in both models.
class UserDialogImportTest : public UserDialogTemplateTest
{
protected:
    UserDialogImportTest()
    {
        // With one byte per member, a member's position in the struct equals the offset given to
        // its symbol: "mode" is fourth, at offset 3, and "idleRpm" eighth, at offset 7. Keep the
        // two in step.
        write(DirHelper::getDir(DirHelper::DIR_FW_DESC, true) + "firmware_1.2.3/global.h",
              "#include <stdint.h>\nstruct config_t {\n    uint8_t b0;\n    uint8_t b1;\n    uint8_t b2;\n"
              "    uint8_t mode;\n    uint8_t reqFuel;\n    uint8_t outside;\n    uint8_t b6;\n"
              "    uint8_t idleRpm;\n    uint8_t whole;\n    uint8_t fine;\n};\n");
        write(DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "quorTune-k5-1.2.3.ini", "[MegaTune]\n[Constants]\n");
        // The context is a singleton that outlives a test, so it is created once and used again by
        // the tests that follow.
        if (!QuorContext::getInstance())
            QuorContext::createInstance();
        target.setVersionString("1.2.3");
        target.setSerialNumber("v1.2_0042");
        QuorContextHelper::setObject("FirmwareInfo", &target);
        outside = makeScalar("outside", 5, "", 0, 255, 0);
        symbols.addSymbol(outside);
        // Assigning deletes the old models while the manager still points to them, so both new
        // ones have to be handed to it before anything uses it.
        working = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        mirror = std::make_unique<STDataModelSerial>(symbols.getSymbols(), nullptr);
        manager.setWorkingModel(working.get());
        manager.setEcuModel(mirror.get());
        for (const char* name : {"idleRpm", "whole", "mode", "outside"})
            both(name, 1);
        both("idleRpm", 1000);
        working->setCellValue(symbol("whole"), 0, 0, 9);
        // Going through the manager makes this a pending change, 9 against the mirror's 1. Failed
        // imports must leave it pending.
        manager.setValue(symbol("whole"), 0, 0, 9);
        dialog.addField("Idle", "idleRpm", wxString());
        dialog.addField("Whole", "whole", wxString());
        dialog.addField("Mode", "mode", wxString());
        dialog.addField("Fuel", "reqFuel", wxString());
        made = page(dialog);
    }
    // The registered object is a member of this fixture, so the context must let go of it before
    // it is destroyed.
    ~UserDialogImportTest() override { QuorContextHelper::setObject("FirmwareInfo", nullptr); }

    static void write(const wxString& path, const std::string& text)
    {
        DirHelper::makePath(wxFileName(path).GetPath());
        TempDir::writeText(path, text);
    }
    // Values are raw bytes in hex: C8 is 200, times 10 gives 2000 rpm. "outside" is in the file
    // but not on the page, so it must not be loaded. The defaults match the registered firmware;
    // tests pass another serial or version to provoke a refusal.
    wxString file(const wxString& name, const std::string& serial = "v1.2_0042",
                  const std::string& version = "1.2.3")
    {
        const wxString path = scratch.file(name);
        TempDir::writeText(path, "#Version:" + version + "\n#SerialNumber:" + serial +
                                     "\nidleRpm=C8\nwhole=01\noutside=33\n");
        return path;
    }
    // Also expects "whole" to be pending still, so a failed import may neither load values nor
    // drop edits made before it.
    void expectUnchanged()
    {
        EXPECT_DOUBLE_EQ(value("idleRpm"), 1000);
        EXPECT_DOUBLE_EQ(value("whole"), 9);
        EXPECT_DOUBLE_EQ(value("outside"), 1);
        EXPECT_FALSE(changed("idleRpm"));
        EXPECT_TRUE(changed("whole"));
    }

    TempDir scratch;
    FirmwareInfo target;
    Symbol* outside;
    UserDialog dialog{"import", "Import", 0};
    UserDialogTemplate* made;
};
}

TEST_F(UserDialogImportTest, DroppedFileChangesOnlyThePagesSymbolsAndTheirMarksFollowTheMirror)
{
    for (const char* name : {"values.quorcfg", "values.txt"})
    {
        SCOPED_TRACE(name);
        // The first round leaves 2000 in the working model, so each round begins from the same
        // values in both models.
        for (const char* n : {"idleRpm", "whole", "mode", "outside"})
            both(n, 1);
        both("idleRpm", 1000);
        // The import clears this pending change, so it is made again for each file.
        manager.setValue(symbol("whole"), 0, 0, 9);
        ModalRecorder boxes;
        EXPECT_TRUE(made->openDroppedFile(wxArrayString(1, file(name))));
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_DOUBLE_EQ(value("idleRpm"), 2000);
        EXPECT_TRUE(changed("idleRpm"));
        // Back to what the ECU holds: no longer pending.
        EXPECT_DOUBLE_EQ(value("whole"), 1);
        EXPECT_FALSE(changed("whole"));
        // Not in the file: kept.
        EXPECT_DOUBLE_EQ(value("mode"), 1);
        EXPECT_FALSE(changed("mode"));
        // Not on the page.
        EXPECT_DOUBLE_EQ(value("outside"), 1);
        // The control already shows the new value when the drop returns, with no events pumped in
        // between.
        EXPECT_EQ(all<STViewerTextCtrl>(made)[0]->GetValue(), "2000");
    }
}

TEST_F(UserDialogImportTest, DropsThatAreRefusedOrFailLoadNothing)
{
    const wxString good = file("good.quorcfg");
    wxArrayString two;
    two.push_back(good);
    two.push_back(file("second.quorcfg"));
    struct Case
    {
        const char* what;
        wxArrayString paths;
        // Tells whether the drop was accepted, not whether it loaded: a file from another device
        // is taken, reported in one box, and changes nothing.
        bool taken;
        size_t boxes;
    };
    // Apart from the missing one, the files are all written before the loop starts. The two files
    // of the first case are each valid alone, so their number is the only reason to refuse them.
    const Case cases[] = {
        {"two files", two, false, 0},
        {"missing file", wxArrayString(1, scratch.file("gone.quorcfg")), false, 0},
        {"extension in capitals", wxArrayString(1, file("upper.QUORCFG")), false, 0},
        {"other extension", wxArrayString(1, file("values.msq")), false, 0},
        {"foreign device", wxArrayString(1, file("orbel.quorcfg", "r1_7")), true, 1},
        {"file's firmware has no header", wxArrayString(1, file("old.quorcfg", "v1.2_0042", "0.9.1")), true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, so its count starts at zero.
        ModalRecorder boxes;
        EXPECT_EQ(made->openDroppedFile(c.paths), c.taken);
        EXPECT_EQ(boxes.shown.size(), c.boxes);
        expectUnchanged();
    }
}

TEST_F(UserDialogImportTest, WithoutARegisteredFirmwareOrItsHeaderNothingChanges)
{
    const wxString path = file("values.quorcfg");
    {
        // With no firmware registered the import ends silently: no box and no change.
        QuorContextHelper::setObject("FirmwareInfo", nullptr);
        ModalRecorder boxes;
        made->importFromFile(path);
        EXPECT_TRUE(boxes.shown.empty());
        expectUnchanged();
    }
    // The serial number matches the file and the file's own version has a header, so the header
    // missing for 7.7.7 is the only obstacle; this time it is reported.
    FirmwareInfo unknown;
    unknown.setVersionString("7.7.7");
    unknown.setSerialNumber("v1.2_0042");
    QuorContextHelper::setObject("FirmwareInfo", &unknown);
    ModalRecorder boxes;
    made->importFromFile(path);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "Warning");
    expectUnchanged();
    // "unknown" is a local, so it has to be unregistered before it goes out of scope.
    QuorContextHelper::setObject("FirmwareInfo", nullptr);
}
