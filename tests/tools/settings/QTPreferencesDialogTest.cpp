/*
 * Builds the preferences dialog from small XML definitions and checks its pages, controls, links
 * and saving. A test writes the definition into the test's program folder, constructs the dialog,
 * sends it events by hand and then looks at the widgets, the store or the store's file. The dialog
 * is not handed a store: it works on the one set with QTPreferencesBase::setGlobal, so that must
 * be in place before the dialog is built. Picked values wait in the dialog until Save, and several
 * tests check that gap between pick and store.
 */
#include "tools/settings/QTPreferencesDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/config/QTPreferencesException.h"
#include "foundation/config/QTPreferencesIni.h"
#include "support/DialogTestSupport.h"
#include "support/EventPump.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Walks depth first and lists each child before its own children. The starting window itself is
// not in the result.
void collect(wxWindow* window, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : window->GetChildren())
    {
        out.push_back(child);
        collect(child, out);
    }
}

// Matches by dynamic_cast, so objects of derived classes are found too. The order is that of
// collect, and the result is empty when nothing fits.
template <class T>
std::vector<T*> all(wxWindow* window)
{
    std::vector<wxWindow*> windows;
    collect(window, windows);
    std::vector<T*> found;
    for (wxWindow* w : windows)
        if (auto* t = dynamic_cast<T*>(w))
            found.push_back(t);
    return found;
}

// The text must match exactly, including the leading space that page headings have, as in "
// First". The first match wins, and null means there is no such label, which several tests use to
// prove that something was not built.
wxStaticText* labelNamed(wxWindow* window, const wxString& text)
{
    for (wxStaticText* label : all<wxStaticText>(window))
        if (label->GetLabelText() == text)
            return label;
    return nullptr;
}

class QTPreferencesDialogTest : public ::testing::Test
{
protected:
    QTPreferencesDialogTest() : store(dir.configDir() + "qtsettings.ini")
    {
        // Image handlers are global to the process while this constructor runs for each test, so
        // the PNG handler is added only if it is not there yet. wxImage takes ownership of it.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        // Must come before a test builds its dialog, which reads its values through the global
        // store.
        QTPreferencesBase::setGlobal(&store);
        parent = new wxFrame(nullptr, wxID_ANY, "main");
    }
    ~QTPreferencesDialogTest() override
    {
        // The store is a member and dies with the fixture, so the global pointer is cleared first.
        QTPreferencesBase::setGlobal(nullptr);
        // Dialogs that a test has already destroyed may still wait in wxPendingDelete and are
        // skipped. Walking a copy keeps the loop valid while windows leave the list.
        for (wxWindow* w : std::vector<wxWindow*>(wxTopLevelWindows.begin(), wxTopLevelWindows.end()))
            if (!wxPendingDelete.Member(w))
                w->Destroy();
        EventPump::forMs(20);
    }

    // Has to run before the dialog is constructed. The folder is made first, since the file cannot
    // be written without it.
    void definition(const std::string& xml)
    {
        wxMkdir(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "preferences");
        TempDir::writeText(QTPreferencesDialog::getDefinitionPath(), xml);
    }
    // Fills the whole picture with one colour. The ASSERT inside leaves only this helper, so the
    // calling test goes on after a failure.
    void icon(const wxString& name, int width, int height)
    {
        wxImage image(width, height);
        image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
        ASSERT_TRUE(image.SaveFile(DirHelper::getDir(DirHelper::DIR_ICONS, true) + name, wxBITMAP_TYPE_PNG));
    }
    // Wraps the given setting elements in one panel, so a test spells out only the part it is
    // about. The caller must destroy the dialog; a test that calls this twice gets the definition
    // rewritten each time.
    QTPreferencesDialog* open(const std::string& settings)
    {
        definition("<prefs><panel name='One'>" + settings + "</panel></prefs>");
        return new QTPreferencesDialog(parent, nullptr);
    }
    // Looks a control up by the name attribute of its choice element. Null means that no control
    // was built for that name, and tests check for that.
    wxComboBox* choiceFor(QTPreferencesDialog* dialog, const wxString& key)
    {
        for (const auto& entry : dialog->getChoices())
            if (entry.second.key == key)
                return entry.second.control;
        return nullptr;
    }
    // SetSelection changes the control without raising an event, so the event a user's pick would
    // cause is sent by hand. Without it the dialog would not learn of the pick.
    static void select(QTPreferencesDialog* dialog, wxComboBox* combo, int index)
    {
        combo->SetSelection(index);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        combo->GetEventHandler()->ProcessEvent(event);
        (void)dialog;
    }
    // Sends the button event straight to the dialog and returns after its handler has run, so
    // results can be checked on the next line.
    static void press(QTPreferencesDialog* dialog, wxWindowID id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog->GetEventHandler()->ProcessEvent(event);
    }
    // Mouse events do not travel up to parent windows as command events do, so this one goes to
    // the label's own handler.
    static void clickLink(wxStaticText* link)
    {
        wxMouseEvent event(wxEVT_LEFT_DOWN);
        event.SetId(link->GetId());
        event.SetEventObject(link);
        link->GetEventHandler()->ProcessEvent(event);
    }

    // The order of these members matters: store takes its file name from dir, so dir must be built
    // first, and it is then destroyed after store.
    SettingsDir dir;
    QTPreferencesIni store;
    wxFrame* parent;
};
}

TEST_F(QTPreferencesDialogTest, AMissingOrDamagedDefinitionGivesTheErrorBox)
{
    // The null entry stands for no definition file and must come first, because the damaged text
    // of the second round stays on disk once written. That text never closes its panel element.
    for (const char* content : {static_cast<const char*>(nullptr), "<prefs><panel name='x'></prefs>"})
    {
        if (content)
            definition(content);
        // Made anew in each round, so the count of one box holds for each round by itself.
        ModalRecorder boxes;
        auto* dialog = new QTPreferencesDialog(parent, nullptr);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].message, "Cannot open preferences.xml!");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_TRUE(boxes.shown[0].style & wxICON_ERROR);
        EXPECT_TRUE(boxes.shown[0].style & wxOK);
        EXPECT_EQ(dialog->getBook(), nullptr);
        EXPECT_EQ(dialog->GetTitle(), "QuorTune Preferences");
        dialog->Destroy();
    }
}

TEST_F(QTPreferencesDialogTest, ADefinitionWithoutPanelsSaysSo)
{
    // Well-formed XML whose root has children but no panel, so it passes parsing and fails later
    // with a message of its own.
    definition("<prefs><setting/><!-- nothing --></prefs>");
    ModalRecorder boxes;
    auto* dialog = new QTPreferencesDialog(parent, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].message, "No panels defined!");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(dialog->getBook(), nullptr);
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, PanelsBecomePagesWithGreyPicturesAndTheShownOneInColour)
{
    icon("a.png", 40, 40);
    icon("b.png", 80, 80);
    // The root's name does not matter, and the comment and the other element are passed over. The
    // third panel names a picture that does not exist and must still become a page.
    definition("<anything><!-- c --><other/><panel name='First' icon='a.png'><setting><text name='in first'/></setting>"
               "</panel><panel name='Second' icon='b.png'><setting><text name='in second'/></setting></panel>"
               "<panel name='Third' icon='missing.png'/></anything>");
    ModalRecorder boxes;
    auto* dialog = new QTPreferencesDialog(parent, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    wxListbook* book = dialog->getBook();
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetPageCount(), 3u);
    EXPECT_EQ(book->GetPageText(0), "First");
    EXPECT_EQ(book->GetPageText(2), "Third");
    // Each page has two pictures, grey at 2k and coloured at 2k + 1, so three pages give six. The
    // page with the missing picture takes its two places as well, which keeps the numbering even.
    EXPECT_EQ(book->GetImageList()->GetImageCount(), 6);
    // Before the first change of page all of them show the grey picture, the first page included.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(book->GetPageImage(k), static_cast<int>(2 * k));
    EXPECT_NE(labelNamed(book->GetPage(0), " First"), nullptr);
    EXPECT_NE(labelNamed(book->GetPage(0), "in first"), nullptr);
    EXPECT_EQ(labelNamed(book->GetPage(0), "in second"), nullptr);
    EXPECT_NE(labelNamed(book->GetPage(1), "in second"), nullptr);

    book->SetSelection(2);
    EXPECT_EQ(book->GetPageImage(0), 0);
    EXPECT_EQ(book->GetPageImage(1), 2);
    // Page 2 is now shown: 2 * 2 + 1 = 5. When page 0 is picked again it gets 1, and page 2 falls
    // back to 4.
    EXPECT_EQ(book->GetPageImage(2), 5);
    book->SetSelection(0);
    EXPECT_EQ(book->GetPageImage(0), 1);
    EXPECT_EQ(book->GetPageImage(2), 4);
    EXPECT_EQ(dialog->GetSize(), wxSize(600, 440));
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, AMissingPanelElementGivesTheErrorPage)
{
    QTPreferencesDialog* dialog = open("");
    // The definition has a single panel, so index 4 has no element behind it. The result is a page
    // with an error text and not a null pointer.
    wxPanel* page = dialog->createPanel(4);
    EXPECT_NE(labelNamed(page, " ERROR"), nullptr);
    EXPECT_NE(labelNamed(page, "Missing information. The preferences file may be corrupted"), nullptr);
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, SettingsFillTwoCellsFromTheirFirstTwoNodes)
{
    // Each setting here tries one case: a label with a choice, a choice standing alone, a third
    // node too many, text styles, and a link without a type.
    QTPreferencesDialog* dialog =
        open("<setting><text name='Mode'/><choice name='mode'><elem>a</elem><elem>b</elem></choice></setting>"
             "<setting><choice name='lonely'><elem>x</elem></choice></setting>"
             "<setting><text name='one'/><text name='two'/><text name='three'/></setting>"
             "<setting><text name='both' style='bold italic'/><text name='bold' style='bold'/></setting>"
             "<setting><text name='plain'/><link name='no type' target='GPSCommunicationDialog'/></setting>");
    EXPECT_NE(choiceFor(dialog, "mode"), nullptr);
    // A choice that is the only node of its setting gets no control.
    EXPECT_EQ(choiceFor(dialog, "lonely"), nullptr);
    EXPECT_NE(labelNamed(dialog, "two"), nullptr);
    EXPECT_EQ(labelNamed(dialog, "three"), nullptr);
    // Serves as the yardstick for the fonts, since the default font differs between platforms.
    const wxFont plain = labelNamed(dialog, "plain")->GetFont();
    // The style is compared as a whole: "bold" works, while "bold italic" is no known style and
    // leaves the text plain.
    EXPECT_EQ(labelNamed(dialog, "both")->GetFont().GetWeight(), plain.GetWeight());
    EXPECT_EQ(labelNamed(dialog, "both")->GetFont().GetStyle(), plain.GetStyle());
    EXPECT_EQ(labelNamed(dialog, "bold")->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // A link without type='dialog' is dropped entirely, so it has neither a target nor a label.
    EXPECT_TRUE(dialog->getLinkTargets().empty());
    EXPECT_EQ(labelNamed(dialog, "no type"), nullptr);
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, ChoicesShowTheStoreAndPickedItemsReachItOnSave)
{
    // These three values are stored before the dialog is built, since the controls are filled
    // during construction. The first two cannot be used as an index: one is below zero, the other
    // is stored as a string.
    store.setLong("negative", -3);
    store.setString("wrongtype", "text");
    store.setString("label", "b");
    QTPreferencesDialog* dialog =
        open("<setting><text name='a'/><choice name='index'><elem>x</elem><elem>y</elem></choice></setting>"
             "<setting><text name='b'/><choice name='negative' default='1'><elem>x</elem><elem>y</elem></choice>"
             "</setting>"
             "<setting><text name='c'/><choice name='wrongtype' default='1'><elem>x</elem><elem>y</elem></choice>"
             "</setting>"
             "<setting><text name='d'/><choice name='nodefault' default='x'><elem>x</elem></choice></setting>"
             "<setting><text name='e'/><choice name='label' type='text' default='z'><elem>a</elem><elem>b</elem>"
             "</choice></setting>"
             "<setting><text name='f'/><choice name='fresh' type='word' default='given'><elem>a</elem></choice>"
             "</setting>");
    // With neither a stored value nor a default, the first item is selected.
    EXPECT_EQ(choiceFor(dialog, "index")->GetSelection(), 0);
    // The stored -3 is no valid index, so the default 1 is used. The string under "wrongtype"
    // falls back in the same way.
    EXPECT_EQ(choiceFor(dialog, "negative")->GetSelection(), 1);
    EXPECT_EQ(choiceFor(dialog, "wrongtype")->GetSelection(), 1);
    // Without a type the default has to be an index, so the item text 'x' selects nothing.
    EXPECT_EQ(choiceFor(dialog, "nodefault")->GetSelection(), wxNOT_FOUND);
    // With type='text' the stored text is shown, and it wins over the default 'z'.
    EXPECT_EQ(choiceFor(dialog, "label")->GetValue(), "b");
    // A default that is not among the items is still shown as text.
    EXPECT_EQ(choiceFor(dialog, "fresh")->GetValue(), "given");
    // Nothing reaches the store until the user picks.
    EXPECT_THROW(store.getLong("index"), QTPreferencesException);

    // One pick of each kind: "index" will be stored as the number 1, "label" as the text of item
    // 0, "a".
    select(dialog, choiceFor(dialog, "index"), 1);
    select(dialog, choiceFor(dialog, "label"), 0);
    // A pick waits for Save.
    EXPECT_THROW(store.getLong("index"), QTPreferencesException);
    EXPECT_EQ(store.getString("label"), "b");
    // Typing without picking an item stores nothing; the next pick stores its item's text.
    choiceFor(dialog, "fresh")->SetValue("typed by hand");
    press(dialog, QTPreferencesDialog::getSaveId());
    EXPECT_THROW(store.getString("fresh"), QTPreferencesException);
    select(dialog, choiceFor(dialog, "fresh"), 0);
    // The dialog was not shown modally, so it is still there after the first Save and can be saved
    // again.
    press(dialog, QTPreferencesDialog::getSaveId());
    EXPECT_EQ(store.getLong("index"), 1);
    EXPECT_EQ(store.getString("label"), "a");
    EXPECT_EQ(store.getString("fresh"), "a");
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, ListAttributes)
{
    QTPreferencesDialog* dialog = open(
        "<setting><text name='a'/><choice name='sourced' source='ports'><elem>x</elem></choice></setting>"
        "<setting><text name='b'/><choice name='fixed' editable='0'><elem>x</elem></choice></setting>"
        "<setting><text name='c'/><choice name='free'><elem>x</elem></choice></setting>"
        "<setting><text name='d'/><choice name='unsorted' sorted='true'><elem>b</elem><elem>a</elem></choice>"
        "</setting>"
        "<setting><text name='e'/><choice name='sorted' sorted='1'><elem>b</elem><elem>a</elem></choice></setting>");
    // A source attribute replaces the listed items, so the elem child does not show up.
    EXPECT_EQ(choiceFor(dialog, "sourced")->GetCount(), 0u);
    // Only editable='0' makes the list read-only here; without the attribute the user may type.
    EXPECT_TRUE(choiceFor(dialog, "fixed")->HasFlag(wxCB_READONLY));
    EXPECT_FALSE(choiceFor(dialog, "free")->HasFlag(wxCB_READONLY));
    // Only the value '1' sorts. With 'true' the items keep the order of the definition.
    EXPECT_EQ(choiceFor(dialog, "unsorted")->GetString(0), "b");
    EXPECT_EQ(choiceFor(dialog, "sorted")->GetString(0), "a");
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, PicturesKeepTheirOwnSizeUnlessGivenAndStayInTheIconsFolder)
{
    icon("wide.png", 40, 20);
    TempDir::writeText(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "outside.png", "");
    {
        // Puts a real PNG in place of the empty file, so its content gives no reason to leave the
        // picture out.
        wxImage image(5, 5);
        image.SaveFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "outside.png", wxBITMAP_TYPE_PNG);
    }
    QTPreferencesDialog* dialog =
        open("<setting><text name='a'/><img src='wide.png' width='10'/></setting>"
             "<setting><text name='b'/><img src='nothere.png'/></setting>"
             "<setting><text name='c'/><img src='../../outside.png'/></setting>");
    const std::vector<wxStaticBitmap*> pictures = all<wxStaticBitmap>(dialog);
    // Of the three only wide.png is shown: one file does not exist and the other lies outside the
    // icons folder.
    ASSERT_EQ(pictures.size(), 1u);
    // The picture is 40 by 20. The given width of 10 replaces 40, while the height, which is not
    // given, stays at 20.
    EXPECT_EQ(pictures[0]->GetBitmap().GetSize(), wxSize(10, 20));
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, SaveWritesThePickedChoicesWhileCloseAndTheCloseBoxDropThem)
{
    const std::string logs =
        "<setting><text name='Logs'/><choice name='quorlogpreferences'><elem>a</elem><elem>b</elem></choice>"
        "</setting>";
    struct Way
    {
        const char* what;
        // Called from within the modal loop, so it has to end the dialog or ShowModal would not
        // return.
        std::function<void(QTPreferencesDialog*)> close;
    };
    // Both ways must drop the pick: the dialog's own Close button and the close request from the
    // window frame.
    const Way ways[] = {
        {"Close dialog", [](QTPreferencesDialog* shown) { press(shown, QTPreferencesDialog::getCloseId()); }},
        {"the close box", [](QTPreferencesDialog* shown) { shown->Close(); }},
    };
    for (const Way& way : ways)
    {
        SCOPED_TRACE(way.what);
        QTPreferencesDialog* dialog = open(logs);
        select(dialog, choiceFor(dialog, "quorlogpreferences"), 1);
        // Has to exist before ShowModal, which blocks until the dialog has ended.
        DialogTestSupport::WhenModal<QTPreferencesDialog> close(way.close);
        dialog->ShowModal();
        // The pick must be missing from the file as well as from the store in memory.
        EXPECT_FALSE(wxFileExists(store.getFileName()));
        EXPECT_THROW(store.getLong("quorlogpreferences"), QTPreferencesException);
        dialog->Destroy();
        // Opened again, it shows what was stored before, not the dropped pick.
        QTPreferencesDialog* reopened = open(logs);
        // Nothing is stored and there is no default, so the first item is selected again and not
        // the picked item 1.
        EXPECT_EQ(choiceFor(reopened, "quorlogpreferences")->GetSelection(), 0);
        reopened->Destroy();
    }

    QTPreferencesDialog* again = open(logs);
    select(again, choiceFor(again, "quorlogpreferences"), 1);
    DialogTestSupport::WhenModal<QTPreferencesDialog> save([](QTPreferencesDialog* shown) {
        wxCommandEvent event(wxEVT_BUTTON, QTPreferencesDialog::getSaveId());
        shown->GetEventHandler()->ProcessEvent(event);
    });
    EXPECT_EQ(again->ShowModal(), 0) << "Save ends the dialog once the file is written";
    // The whole text is compared, so no other key may be written. The picked index 1 stands after
    // the "i;" prefix, and the written_whole entry comes last.
    EXPECT_EQ(TempDir::readText(store.getFileName()), "i;quorlogpreferences = 1\ne;written_whole = 1\n");
    again->Destroy();
}

TEST_F(QTPreferencesDialogTest, ASaveThatFailsSaysSoAndKeepsTheDialogOpen)
{
    // The store's folder is taken by a plain file, so its file cannot be written.
    TempDir::writeText(dir.configDir() + "blocked", "x");
    QTPreferencesIni blocked(dir.configDir() + "blocked/qtsettings.ini");
    // Set before open, so that the dialog saves into the store that cannot be written.
    QTPreferencesBase::setGlobal(&blocked);
    QTPreferencesDialog* dialog =
        open("<setting><text name='Logs'/><choice name='quorlogpreferences'><elem>a</elem><elem>b</elem></choice>"
             "</setting>");
    select(dialog, choiceFor(dialog, "quorlogpreferences"), 1);

    // Only the error box is answered; the dialog's own loop goes on.
    class ErrorBoxes : public wxModalDialogHook
    {
    public:
        // The hook is active exactly as long as this object lives, so it sees no dialogs of later
        // tests.
        ErrorBoxes() { Register(); }
        ~ErrorBoxes() override { Unregister(); }
        std::vector<wxString> messages;

    protected:
        int Enter(wxDialog* shown) override
        {
            auto* box = dynamic_cast<wxMessageDialog*>(shown);
            // The preferences dialog passes through here too. wxID_NONE lets it run as usual,
            // while another value is returned from ShowModal at once without the dialog being
            // shown.
            if (box == nullptr)
                return wxID_NONE;
            messages.push_back(box->GetMessage());
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
    } boxes;
    bool openAfterSave = false;
    DialogTestSupport::WhenModal<QTPreferencesDialog> save([&](QTPreferencesDialog* shown) {
        wxCommandEvent event(wxEVT_BUTTON, QTPreferencesDialog::getSaveId());
        shown->GetEventHandler()->ProcessEvent(event);
        // Save has run to its end here, error box included, so this tells whether the dialog
        // survived the failure.
        openAfterSave = shown->IsModal();
        // After a failed save nothing else would end the modal loop, so the test ends it.
        if (shown->IsModal())
            shown->EndModal(0);
    });
    dialog->ShowModal();
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(boxes.messages, std::vector<wxString>{"Cannot save the preferences!"});
    // The pick has reached the store in memory although the file could not be written.
    EXPECT_EQ(blocked.getLong("quorlogpreferences"), 1) << "the choice stays for another try";
    dialog->Destroy();
    // The local store goes away when the test returns, so the global pointer must leave it first.
    QTPreferencesBase::setGlobal(&store);
}

TEST_F(QTPreferencesDialogTest, ASaveWithNothingPickedLeavesTheStoreFileAsItIsAndAFailedOneIsTriedAgain)
{
    const wxString path = dir.configDir() + "qtsettings.ini";
    const std::string setting =
        "<setting><text name='Logs'/><choice name='quorlogpreferences'><elem>a</elem><elem>b</elem></choice>"
        "</setting>";
    // The empty string means that there is no file at all. The other text has a comment and a line
    // without the usual prefix, both of which a rewrite could change.
    for (const char* onDisk : {"", "; kept by hand\nquorlogpreferences = 1\n"})
    {
        SCOPED_TRACE(onDisk);
        if (*onDisk != '\0')
            TempDir::writeText(path, onDisk);
        else
            wxRemoveFile(path);
        QTPreferencesDialog* dialog = open(setting);
        DialogTestSupport::WhenModal<QTPreferencesDialog> save(
            [&](QTPreferencesDialog* shown) { press(shown, QTPreferencesDialog::getSaveId()); });
        // With nothing to write, Save still ends the dialog with 0, as a successful save does.
        EXPECT_EQ(dialog->ShowModal(), 0);
        // The text must be the same to the last character, so the file may not even be rewritten
        // with equal values.
        if (*onDisk != '\0')
            EXPECT_EQ(TempDir::readText(path), onDisk);
        else
            EXPECT_FALSE(wxFileExists(path)) << "no file made for nothing";
        dialog->Destroy();
    }

    // The folder is taken by a plain file: the pick fails, then is written once it is free.
    TempDir::writeText(dir.configDir() + "blocked", "x");
    QTPreferencesIni blocked(dir.configDir() + "blocked/qtsettings.ini");
    QTPreferencesBase::setGlobal(&blocked);
    QTPreferencesDialog* dialog = open(setting);
    select(dialog, choiceFor(dialog, "quorlogpreferences"), 1);
    DialogTestSupport::BoxAnswerer boxes;
    bool openAfterFirst = false;
    // Presses Save twice within one modal run. The first fails on the blocked folder, then the
    // plain file is swapped for a real folder of the same name, and the second must write the
    // earlier pick without a new one.
    DialogTestSupport::WhenModal<QTPreferencesDialog> save([&](QTPreferencesDialog* shown) {
        press(shown, QTPreferencesDialog::getSaveId());
        openAfterFirst = shown->IsModal();
        wxRemoveFile(dir.configDir() + "blocked");
        wxMkdir(dir.configDir() + "blocked");
        press(shown, QTPreferencesDialog::getSaveId());
        // Reached only if the second Save did not end the dialog. The code 1 then makes the check
        // for 0 fail instead of leaving the test hanging.
        if (shown->IsModal())
            shown->EndModal(1);
    });
    EXPECT_EQ(dialog->ShowModal(), 0) << "the second Save ends it";
    EXPECT_TRUE(openAfterFirst);
    // One message only: the first Save complained and the second did not.
    EXPECT_EQ(boxes.shown, std::vector<wxString>{"Cannot save the preferences!"});
    EXPECT_NE(TempDir::readText(dir.configDir() + "blocked/qtsettings.ini").find("quorlogpreferences"),
              std::string::npos);
    dialog->Destroy();
    QTPreferencesBase::setGlobal(&store);
}

TEST_F(QTPreferencesDialogTest, TheDefinitionIsTheProgramsOwnWhereverTheProgramRuns)
{
    TempDir elsewhere;
    wxMkdir(elsewhere.file("preferences"));
    // A decoy in the working directory, with a valid panel of its own. If the dialog searched
    // there, its page would be called "Stranger".
    TempDir::writeText(elsewhere.file("preferences/preferences.xml"), "<p><panel name='Stranger'/></p>");
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(elsewhere.path()));
    definition("<p><panel name='Own'/></p>");
    auto* dialog = new QTPreferencesDialog(parent, nullptr);
    // The working directory belongs to the whole process. It is put back before the next ASSERT,
    // which could leave the test early, and before the temporary folder goes away.
    wxSetWorkingDirectory(cwd);
    ASSERT_NE(dialog->getBook(), nullptr);
    EXPECT_EQ(dialog->getBook()->GetPageText(0), "Own");
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, LinksOpenTheirDialogsOverTheRightParent)
{
    std::vector<std::pair<wxString, wxWindow*>> opened;
    // Each factory notes which target was opened over which owner and returns a plain dialog. The
    // third link's target, "Unknown", is left unregistered on purpose for the check below.
    for (const char* target : {"ECUCommunicationDialog", "GPSCommunicationDialog"})
        QTPreferencesDialog::registerLinkDialog(target, [&opened, target](wxWindow* owner, QuorTuneControllerIF*) {
            opened.emplace_back(target, owner);
            return new wxDialog(owner, wxID_ANY, target);
        });
    QTPreferencesDialog* dialog =
        open("<setting><text name='a'/><link type='dialog' target='ECUCommunicationDialog' name='ECU'/></setting>"
             "<setting><text name='b'/><link type='dialog' target='GPSCommunicationDialog' name='GPS'/></setting>"
             "<setting><text name='c'/><link type='dialog' target='Unknown' name='Other'/></setting>");
    // All three links are kept as targets, whether or not a dialog is registered for them.
    EXPECT_EQ(dialog->getLinkTargets().size(), 3u);
    wxStaticText* ecu = labelNamed(dialog, "ECU");
    ASSERT_NE(ecu, nullptr);
    EXPECT_EQ(ecu->GetForegroundColour(), wxColour("#336699"));
    EXPECT_TRUE(ecu->GetFont().GetUnderlined());
    // Answers the dialogs the links open, so that each click returns instead of waiting in a modal
    // loop.
    ModalRecorder answered;
    clickLink(ecu);
    clickLink(labelNamed(dialog, "GPS"));
    clickLink(labelNamed(dialog, "Other"));
    // Three clicks open two dialogs. The link to "Unknown" does nothing, and the count of shown
    // dialogs below proves that it brings up no message either.
    ASSERT_EQ(opened.size(), 2u);
    // The ECU dialog is owned by the preferences dialog, the GPS dialog by the main frame behind
    // it.
    EXPECT_EQ(opened[0], std::make_pair(wxString("ECUCommunicationDialog"), static_cast<wxWindow*>(dialog)));
    EXPECT_EQ(opened[1], std::make_pair(wxString("GPSCommunicationDialog"), static_cast<wxWindow*>(parent)));
    EXPECT_EQ(answered.shown.size(), 2u);
    // The registrations are static and outlast this test, while the factories hold a reference to
    // the local list. They must be cleared before it goes away.
    QTPreferencesDialog::registerLinkDialog("ECUCommunicationDialog", nullptr);
    QTPreferencesDialog::registerLinkDialog("GPSCommunicationDialog", nullptr);
    dialog->Destroy();
}

TEST_F(QTPreferencesDialogTest, TheShippedDefinitionBuildsItsPagesWithoutErrors)
{
    // Copies the shipped text into the test's program folder, where the dialog looks for it.
    definition(TempDir::readText(wxString(TestPaths::programDir()) + "/preferences/preferences.xml"));
    ModalRecorder boxes;
    auto* dialog = new QTPreferencesDialog(parent, nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    ASSERT_NE(dialog->getBook(), nullptr);
    // Each panel element must have become a page of the book.
    EXPECT_EQ(dialog->getBook()->GetPageCount(), dialog->getPanels().size());
    EXPECT_NE(choiceFor(dialog, "quorlogpreferences"), nullptr);
    // A page that cannot be filled has the heading " ERROR", as the test with createPanel(4)
    // shows, so its absence is checked on each page.
    for (size_t k = 0; k < dialog->getBook()->GetPageCount(); ++k)
        EXPECT_EQ(labelNamed(dialog->getBook()->GetPage(k), " ERROR"), nullptr);
    dialog->Destroy();
}
