// What a new user meets first on the running main window with the shipped sample firmware:
// the curve fields take Enter, a dialog shrunk by hand comes back whole, every tool of the
// shipped tool bars shows a picture and a title, and a port that cannot be opened is told in
// a notice.
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "tuning/curves/CurveEditor.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "shell/gui/DebugPanel.h"
#include "shell/gui/UserLogWindow.h"
#include "shell/toolbars/FrameLayoutHandler.h"
#include "shell/toolbars/TbTbGaugeGroup.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/LogCapture.h"
#include "support/SampleK5Window.h"
#include "support/ShippedGroupsK5Window.h"
#include "support/ToolIcons.h"

#include <wx/image.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <set>

namespace
{
class SampleWindowFirstStartTest : public ShippedGroupsK5Window
{
protected:
    void startOnline()
    {
        ShippedGroupsK5Window::startOnline();
        // The start-up group's page takes the keyboard as it shows: a test that types waits
        // for it.
        EventPump::forMs(300);
    }
    // The window as start() makes it, with the port set to this path.
    void startOnPort(const wxString& port)
    {
        // The program's registry and its messages, as its start-up makes them.
        if (QuorContext::getInstance() == nullptr)
            QuorContext::createInstance();
        if (auto* catalogue = dynamic_cast<QuorMessageHashClass*>(QuorContextHelper::initObject("QuorMessageHashClass")))
            QuorMessageHashHelper::LoadMessages(*catalogue);
        startWithSettings(std::string(("port=" + port + "\ntimeout=200\n[gps]\nenabled=0\n").utf8_str()));
    }

    NameTheEcuHook naming;
};

// More than one colour: a tool drawn as a plain square shows nothing.
bool showsAPicture(const wxBitmap& bitmap)
{
    if (!bitmap.IsOk())
        return false;
    const wxImage image = bitmap.ConvertToImage();
    std::set<unsigned long> colours;
    for (int y = 0; y < image.GetHeight() && colours.size() < 2; ++y)
        for (int x = 0; x < image.GetWidth() && colours.size() < 2; ++x)
        {
            if (image.HasAlpha() && image.GetAlpha(x, y) == 0)
                continue;
            colours.insert((unsigned long)image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
        }
    return colours.size() > 1;
}

TEST_F(SampleWindowFirstStartTest, ACurveValueTypedAndEnteredIsStoredAndSentToTheEcu)
{
    startOnline();
    wxTopLevelWindow* dialog = openDialog("Tuning", "Warm-up enrichment");
    ASSERT_NE(dialog, nullptr) << WindowLookup::windowTitles();
    auto* editor = WindowLookup::childOf<CurveEditor>(dialog);
    ASSERT_NE(editor, nullptr);
    ASSERT_GE(editor->getYFields().size(), 3u);
    const Symbol* values = MTConfigData::getGlobal()->getSymbol("w");
    ASSERT_NE(values, nullptr);

    // The first row by the keys, the third by the event GTK makes of Enter in a field that
    // asks for it.
    struct Case
    {
        size_t row;
        bool realKeys;
    };
    for (const Case c : {Case{0, true}, Case{2, false}})
    {
        SCOPED_TRACE(c.row);
        STArrayViewerTextCtrl* field = editor->getYFields()[c.row];
        EXPECT_TRUE(field->HasFlag(wxTE_PROCESS_ENTER));
        const int column = field->getColumn();
        const double before = double(data()->getEcuValue(*values, 0, column));
        const double typed = before < 200 ? before + 7 : before - 7;
        const size_t writesBefore = persona->megatune().writes().size();

        dialog->Raise();
        // No window manager gives the dialog the keyboard, and typed keys go where X has it.
        ASSERT_TRUE(CanvasProbes::focusFrame(dialog));
        field->SetFocus();
        ASSERT_TRUE(EventPump::until([&] { return field->HasFocus(); }, 2000)) << "the field took no focus";
        if (c.realKeys)
        {
            field->SelectAll();
            wxUIActionSimulator keys;
            keys.Text(wxString::Format("%.0f", typed).utf8_str());
            keys.Char(WXK_RETURN);
        }
        else
        {
            field->ChangeValue(wxString::Format("%.0f", typed));
            wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
            enter.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(enter);
        }

        // Stored, sent and no longer marked changed, while the dialog stays open.
        ASSERT_TRUE(EventPump::until([&] { return double(data()->getEcuValue(*values, 0, column)) == typed; }, 5000))
            << double(data()->getEcuValue(*values, 0, column)) << " in the ECU copy, field shows "
            << field->GetValue();
        EXPECT_EQ(double(data()->getValue(*values, 0, column)), typed);
        bool heard = false;
        EXPECT_TRUE(EventPump::until(
            [&] {
                const auto writes = persona->megatune().writes();
                for (size_t i = writesBefore; i < writes.size(); ++i)
                    heard = heard || (writes[i].pageNo == values->m_pageNo &&
                                      writes[i].offset == values->m_offset + column && writes[i].value == int(typed));
                return heard;
            },
            5000))
            << "the simulated K5 heard no write of the value";
        EXPECT_EQ(field->GetValue(), wxString::Format("%.0f", typed));
        EXPECT_TRUE(dialog->IsShown());
    }
    EXPECT_TRUE(naming.unexpected.empty()) << naming.unexpected.front();
}

TEST_F(SampleWindowFirstStartTest, ADialogShrunkBelowItsContentReopensWithEveryRowInside)
{
    startOnline();
    wxTopLevelWindow* dialog = openDialog("Settings", "Idle and fan");
    ASSERT_NE(dialog, nullptr) << WindowLookup::windowTitles();
    EventPump::forMs(300);
    const wxSize fitted = dialog->GetSize();
    // Shrunk by hand below what its rows need, though not so far that the store or a rough
    // check by the number of rows would drop the size, then closed: the store keeps it.
    dialog->SetSize(wxSize(fitted.x / 2, fitted.y * 2 / 3));
    EventPump::forMs(300);
    dialog->Close();
    // Gone for good: the frame keeps its layout when it is deleted.
    ASSERT_TRUE(EventPump::until(
        [&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (w->GetLabel() == "Idle and fan")
                    return false;
            return true;
        },
        5000));

    dialog = openDialog("Settings", "Idle and fan");
    ASSERT_NE(dialog, nullptr);
    EventPump::forMs(500);
    auto* fanOff = dynamic_cast<wxWindow*>(dialog->FindWindow("Fan off"));
    ASSERT_NE(fanOff, nullptr) << "no Fan off field";
    std::vector<STViewerTextCtrl*> fields;
    WindowLookup::collect(dialog, fields);
    ASSERT_FALSE(fields.empty());
    const wxRect client(wxPoint(0, 0), dialog->GetClientSize());
    for (STViewerTextCtrl* field : fields)
    {
        const wxRect inFrame(dialog->ScreenToClient(field->GetScreenPosition()), field->GetSize());
        EXPECT_TRUE(field->IsShownOnScreen()) << field->GetName();
        EXPECT_TRUE(client.Contains(inFrame)) << field->GetName() << " at " << inFrame.y << "+" << inFrame.height
                                              << " in a client area " << client.height << " high";
    }
    // Never smaller than the size a first opening fits it to.
    EXPECT_GE(dialog->GetSize().y, fitted.y);
}

TEST_F(SampleWindowFirstStartTest, EveryToolOfTheShippedToolBarsShowsAPictureAndItsTitle)
{
    startOnline();
    EventPump::forMs(500);
    FrameLayoutHandler* layout = frame->getFrameLayoutHandler();
    ASSERT_NE(layout, nullptr);
    ASSERT_FALSE(layout->getToolBars().empty());
    GaugeGroupManagerSQL* groups = frame->getGaugeGroupManager();
    const bool groupsShipped = groups != nullptr && groups->getGroupMenu() != nullptr &&
                               groups->getGroupMenu()->GetMenuItemCount() > 0;
    // The blank square of a group icon without its group's name is no picture.
    const wxImage blank = toolIconAt("tbGaugeGroup48-off.png", 24);
    ASSERT_TRUE(blank.IsOk());
    ASSERT_FALSE(showsAPicture(wxBitmap(blank)));
    int tools = 0;
    for (wxToolBar* bar : layout->getToolBars())
    {
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        {
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            if (tool == nullptr || tool->IsSeparator() || tool->IsControl())
                continue;
            ++tools;
            wxString title = tool->GetShortHelp().BeforeFirst('\n');
            wxString longHelp = tool->GetLongHelp();
            const std::string where = bar->GetName().ToStdString() + " tool " + std::to_string(i) + " \"" +
                                      tool->GetShortHelp().ToStdString() + "\"";
            bool groupIcon = false;
            for (QuorToolBarToolBase* placed : layout->getTools())
                if (placed->getToolBar() == bar && placed->getToolId() == tool->GetId())
                    groupIcon = dynamic_cast<TbTbGaugeGroup*>(placed) != nullptr;
            // A group's icon carries its group's name; it can only once the groups are shipped.
            if (groupIcon && !groupsShipped)
                continue;
            EXPECT_TRUE(showsAPicture(tool->GetNormalBitmap())) << where;
            EXPECT_FALSE(title.Trim().empty()) << where;
            EXPECT_NE(longHelp.Trim(), "Show/hide") << where;
        }
    }
    EXPECT_GT(tools, 10);
}

TEST_F(SampleWindowFirstStartTest, APortThatCannotBeOpenedIsToldOnceInANotice)
{
    const wxString missing = writable.file("no-such-port");
    startOnPort(missing);

    // Every notice about the port seen while the test looks.
    std::set<InfoWindow*> seen;
    InfoWindow* open = nullptr;
    auto look = [&] {
        open = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* info = dynamic_cast<InfoWindow*>(w))
                if (!info->isClosing() && info->getMessageText() &&
                    info->getMessage().Contains("Cannot Open Port!"))
                {
                    seen.insert(info);
                    open = info;
                }
    };
    LogCapture log;
    ASSERT_TRUE(EventPump::until([&] { return look(), open != nullptr; }, 15000)) << "no notice about the port";
    const wxString text = open->getMessage();
    EXPECT_TRUE(text.Contains(missing)) << text;
    EXPECT_TRUE(text.Contains("cannot be opened")) << text;
    EXPECT_EQ(open->getKind(), InfoWindow::KIND_WARNING);

    // The program tries the port again every second: no try after the notice has gone
    // brings it back.
    ASSERT_TRUE(EventPump::until([&] { return look(), open == nullptr; }, 20000)) << "the notice stays";
    const size_t triesBefore = log.countContaining("CANNOT_OPEN_PORT");
    EXPECT_TRUE(EventPump::until(
        [&] { return look(), open != nullptr || log.countContaining("CANNOT_OPEN_PORT") >= triesBefore + 2; },
        15000));
    EXPECT_EQ(open, nullptr);
    EXPECT_EQ(seen.size(), 1u);

    // The Log tab keeps its explanation, told once as well.
    auto* pane = dynamic_cast<DebugPanel*>(frame->getFrameLayoutHandler()->getLogPane());
    ASSERT_TRUE(pane && pane->getLogWindow());
    const wxString logTab = pane->getLogWindow()->ToText();
    size_t told = 0;
    for (size_t at = logTab.find("cannot be opened"); at != wxString::npos; at = logTab.find("cannot be opened", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << logTab;
    EXPECT_TRUE(logTab.Contains(missing)) << logTab;
    EXPECT_TRUE(naming.unexpected.empty()) << naming.unexpected.front();
}
}
