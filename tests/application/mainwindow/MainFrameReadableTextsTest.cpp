// What a new user reads and sees in windows opened from the running main window's menus: the
// hot-key editor's warning, the preferences dialog's page pictures and its Save, Escape on
// Environment Config, a button label with an "&", the revival steps as text, and the log
// graph's tool pictures.
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/config/QTPreferencesBase.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/firmware/SFloodDialog.h"
#include "shell/gui/GeneralConfigFrame.h"
#include "tools/hotkeys/wxHotKeyManagerGUI.h"
#include "viewers/loggraph/MVG_ToolbarPanel.h"
#include "viewers/rtdatastat/RTDataStat.h"
#include "tools/settings/QTPreferencesDialog.h"

#include "support/DialogTestSupport.h"
#include "support/LogCapture.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
template <class Window>
Window* openedWindow(const wxString& title)
{
    Window* found = nullptr;
    EventPump::until(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* window = dynamic_cast<Window*>(w))
                    if (!window->IsBeingDeleted() && window->IsShown() && window->GetTitle() == title)
                        found = window;
            return found != nullptr;
        },
        10000);
    return found;
}

std::vector<wxString> shownTexts(wxWindow* window)
{
    std::vector<wxStaticText*> labels;
    WindowLookup::collect(window, labels);
    std::vector<wxString> texts;
    for (wxStaticText* label : labels)
        texts.push_back(label->GetLabelText());
    return texts;
}

// Pixels of the picture that are drawn: not transparent and not the plain grey that stands in
// for a picture that could not be read.
int drawnPixels(const wxImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                continue;
            if (image.HasMask() && image.GetRed(x, y) == image.GetMaskRed() &&
                image.GetGreen(x, y) == image.GetMaskGreen() && image.GetBlue(x, y) == image.GetMaskBlue())
                continue;
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (std::abs(r - 0xD0) > 12 || std::abs(g - 0xD0) > 12 || std::abs(b - 0xD0) > 12)
                ++drawn;
        }
    return drawn;
}

// Pixels whose channels differ plainly, so the picture is in colour.
int colouredPixels(const wxImage& image)
{
    int coloured = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            if (image.HasAlpha() && image.GetAlpha(x, y) < 128)
                continue;
            const int r = image.GetRed(x, y);
            const int g = image.GetGreen(x, y);
            const int b = image.GetBlue(x, y);
            if (std::abs(r - g) > 40 || std::abs(g - b) > 40 || std::abs(r - b) > 40)
                ++coloured;
        }
    return coloured;
}

std::string joined(const std::vector<wxString>& texts)
{
    std::string all;
    for (const wxString& text : texts)
        all += "[" + text.ToStdString() + "] ";
    return all;
}

wxString fileText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

class MainFrameReadableTextsTest : public ShippedGroupsK5Window
{
protected:
    // The row of a submenu, as a user walks to it: menu, submenu, row.
    int subMenuItem(const wxString& menuTitle, const wxString& subMenuLabel, const wxString& label) const
    {
        wxMenuBar* bar = frame->GetMenuBar();
        const int index = bar ? bar->FindMenu(menuTitle) : wxNOT_FOUND;
        if (index == wxNOT_FOUND)
            return wxNOT_FOUND;
        for (wxMenuItem* item : bar->GetMenu(index)->GetMenuItems())
            if (item->GetItemLabelText() == subMenuLabel && item->GetSubMenu() != nullptr)
                for (wxMenuItem* row : item->GetSubMenu()->GetMenuItems())
                    if (row->GetItemLabelText() == label)
                        return row->GetId();
        return wxNOT_FOUND;
    }
};
}

TEST_F(MainFrameReadableTextsTest, TheHotKeyEditorsWarningIsSpelledRight)
{
    ASSERT_TRUE(loaded);
    start();
    // The submenu comes in the window's first turns of the event loop.
    EventPump::until([&] { return subMenuItem("Preferences", "Hotkey config", "Graph") != wxNOT_FOUND; });
    const int graph = subMenuItem("Preferences", "Hotkey config", "Graph");
    ASSERT_NE(graph, wxNOT_FOUND);
    command(graph);
    auto* editor = openedWindow<wxHotKeyManagerGUI>("HotKey managing for Graph");
    ASSERT_NE(editor, nullptr);
    const std::vector<wxString> texts = shownTexts(editor);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "Important to know that if there is a collision with global hotkeys\n"
                        "(for example gauge group hotkeys) the global hotkey will be used and this will be ignored!"),
              texts.end());
    for (const wxString& text : texts)
    {
        EXPECT_EQ(text.Find("Imortant"), wxNOT_FOUND) << text;
        EXPECT_EQ(text.Find("hokey"), wxNOT_FOUND) << text;
    }
}

TEST_F(MainFrameReadableTextsTest, PreferencesPagesShowTheirPicturesAndSaveWritesAndCloses)
{
    ASSERT_TRUE(loaded);
    start();
    const int row = menuItem("Preferences", "QuorTune Preferences...");
    ASSERT_NE(row, wxNOT_FOUND);

    std::vector<wxString> pages;
    bool picturesChecked = false;
    bool endedBySave = false;
    DialogTestSupport::WhenModal<QTPreferencesDialog> look([&](QTPreferencesDialog* dialog) {
        wxListbook* book = dialog->getBook();
        if (book != nullptr)
        {
            wxImageList* pictures = book->GetImageList();
            // The list that the user sees holds the same pictures.
            EXPECT_EQ(book->GetListView()->GetImageList(wxIMAGE_LIST_NORMAL), pictures);
            for (size_t k = 0; pictures != nullptr && k < book->GetPageCount(); ++k)
            {
                pages.push_back(book->GetPageText(k));
                SCOPED_TRACE(book->GetPageText(k).ToStdString());
                EXPECT_EQ(book->GetPageImage(k) / 2, static_cast<int>(k));
                const wxBitmap grey = pictures->GetBitmap(static_cast<int>(2 * k));
                const wxBitmap colour = pictures->GetBitmap(static_cast<int>(2 * k + 1));
                ASSERT_TRUE(grey.IsOk());
                ASSERT_TRUE(colour.IsOk());
                EXPECT_EQ(colour.GetSize(), wxSize(80, 80));
                // A fifth of the picture at least is drawn, in colour on the shown page's entry.
                EXPECT_GT(drawnPixels(grey.ConvertToImage()), 80 * 80 / 5);
                EXPECT_GT(drawnPixels(colour.ConvertToImage()), 80 * 80 / 5);
                EXPECT_GT(colouredPixels(colour.ConvertToImage()), 200);
                EXPECT_EQ(colouredPixels(grey.ConvertToImage()), 0);
            }
            picturesChecked = true;
        }
        // The user picks "Always save" for recorded logs, then saves.
        for (const auto& choice : dialog->getChoices())
            if (choice.second.key == "quorlogpreferences")
            {
                wxComboBox* box = choice.second.control;
                box->SetSelection(box->FindString("Always save"));
                wxCommandEvent picked(wxEVT_COMBOBOX, box->GetId());
                picked.SetEventObject(box);
                picked.SetInt(box->GetSelection());
                box->GetEventHandler()->ProcessEvent(picked);
            }
        WindowLookup::press(WindowLookup::buttonLabelled(dialog, "Save"));
        endedBySave = !dialog->IsModal();
        if (dialog->IsModal())
            dialog->EndModal(0);
    });
    const wxString file = QTPreferencesBase::getGlobal()->getFileName();
    command(row);
    EXPECT_TRUE(picturesChecked);
    EXPECT_EQ(pages, (std::vector<wxString>{"Logging", "Connections"}));
    EXPECT_TRUE(endedBySave) << "Save closes the dialog";
    EXPECT_TRUE(wxFileExists(file)) << file;
    EXPECT_NE(fileText(file).Find("quorlogpreferences = 1"), wxNOT_FOUND) << fileText(file);
}

TEST_F(MainFrameReadableTextsTest, EscapeClosesEnvironmentConfigWithoutWriting)
{
    ASSERT_TRUE(loaded);
    start();
    const wxString settings = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + "k5gui.cfg";
    const wxString before = fileText(settings);
    const int row = menuItem("Preferences", "Environment Config");
    ASSERT_NE(row, wxNOT_FOUND);
    command(row);
    wxWeakRef<GeneralConfigFrame> page = openedWindow<GeneralConfigFrame>("Environment Config");
    ASSERT_NE(page.get(), nullptr);
    std::vector<wxTextCtrl*> fields;
    WindowLookup::collect(page.get(), fields);
    ASSERT_FALSE(fields.empty());
    fields.front()->SetFocus();
    fields.front()->SetValue("typed-viewer");

    // The key goes to the field with the focus, as the keyboard sends it.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(fields.front());
    fields.front()->GetEventHandler()->ProcessEvent(escape);
    EXPECT_TRUE(EventPump::until([&] { return !page; }, 5000)) << "Escape closes the page";
    EXPECT_EQ(fileText(settings), before);
    EXPECT_EQ(fileText(settings).Find("typed-viewer"), wxNOT_FOUND);
}

TEST_F(MainFrameReadableTextsTest, VeTuneShowsTheAmpersandOfItsEditButton)
{
    ASSERT_TRUE(startedOnline());
    const int row = menuItem("Tools", "VE Tune by statistics");
    ASSERT_NE(row, wxNOT_FOUND);
    command(row);
    auto* window = openedWindow<RTDataStat>("VE Tune by statistics");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->getEditButton(), nullptr);
    EXPECT_EQ(window->getEditButton()->GetLabelText(), "Edit filters & expressions...");
}

TEST_F(MainFrameReadableTextsTest, OrbelRevivalShowsItsStepsAsText)
{
    // The program's registry and its messages, as its start-up makes them.
    if (QuorContext::getInstance() == nullptr)
        QuorContext::createInstance();
    auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass"));
    ASSERT_NE(catalogue, nullptr);
    ASSERT_TRUE(QuorMessageHashHelper::LoadMessages(*catalogue));
    ASSERT_TRUE(startedOnline());
    const int row = subMenuItem("Tools", "Firmware", "Orbel emergency revival");
    ASSERT_NE(row, wxNOT_FOUND);
    std::vector<wxString> texts;
    DialogTestSupport::WhenModal<SFloodDialog> close([&](SFloodDialog* dialog) {
        texts = shownTexts(dialog);
        DialogTestSupport::press(*dialog, SFloodDialog::ID_CLOSE);
    });
    command(row);
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "To catch the display's boot mode:\n1. Switch the display off.\n2. Press Start here.\n"
                        "3. Switch the display on while the program sends."),
              texts.end())
        << joined(texts);
    for (const wxString& text : texts)
        EXPECT_EQ(text.Find('<'), wxNOT_FOUND) << text;
    EXPECT_TRUE(liveFramesResume());
}

TEST_F(MainFrameReadableTextsTest, TheLogGraphsToolPicturesAreShipped)
{
    LogCapture log;
    startOnline();
    ASSERT_TRUE(EventPump::until([&] { return WindowLookup::childOf<MVG_ToolbarPanel>(frame.get()) != nullptr; }, 10000))
        << "the shown group has its log graph";
    for (const char* name : {"drawingpin-16.png", "graphedit-16.png", "themeedit-16.png"})
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(log.countContaining(wxString("not found: ") + DirHelper::getDir(DirHelper::DIR_ICONS, true) + name), 0u);
        const wxImage image = DrawHelper::GetImage(name);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(16, 16));
        EXPECT_GT(drawnPixels(image), 40);
        EXPECT_GT(colouredPixels(image), 10);
    }
    EXPECT_EQ(log.countContaining("GetImage() not found"), 0u);
}
