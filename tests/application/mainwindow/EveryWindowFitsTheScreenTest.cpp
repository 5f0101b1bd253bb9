// Every top-level window the running window opens, from its own menus and from the sample
// description's, on a 1280 x 800 screen under a window manager: it lies in the work area with
// the frame the manager draws round it, its sizer's content fits in it, no child reaches past
// its parent, no label or button is narrower than its text, no choice narrower than its widest
// entry, no control smaller than its best size, and no scrolled area hides content that the
// screen has room for; it has a title; a
// tool window, opened three times, closes on Escape, by its close box and by Enter on its Close
// or Cancel button, keeps the focus on Tab and keeps its size on Send, Start or Test; and the
// toolkit has nothing to complain about meanwhile.
#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "foundation/common/BuildVariant.h"
#include "formats/description/UserMenuList.h"
#include "toolkit/drawing/TitleBarWidth.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "ecu/eculink/SerialPorts.h"
#include "tools/settings/GPSConfigDialog.h"
#include "tools/settings/GPSSettingsDialogBase.h"
#include "tools/settings/SerialConfigDialog.h"
#include "tuning/sparktest/AudioPanel.h"
#include "tuning/sparktest/SoundFrame.h"
#include "viewers/triggerlog/TriggerLog.h"
#include "viewers/triggerlog/TriggerLogGraph.h"
#include "viewers/triggerlog/TriggerLogGraphSettings.h"
#include "viewers/triggerlog/TriggerLogResults.h"
#include "viewers/triggerlog/TriggerLogSelector.h"

#include "ecusim/GpsReceiverPersona.h"
#include "support/CanvasDialogSupport.h"
#include "support/DialogTestSupport.h"
#include "support/GpsReceiverOnPty.h"
#include "support/MenuRows.h"
#include "support/PtyPair.h"
#include "support/SampleK5Window.h"
#include "support/ScreenInput.h"
#include "support/StderrToFile.h"
#include "support/WindowLookup.h"
#include "support/WindowsOpenedSince.h"
#include "support/XWindowOf.h"
#include "support/XWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dataview.h>
#include <wx/dirdlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/listbox.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using MenuRows::MenuRow;
using MenuRows::rowId;
using MenuRows::rowsOf;

namespace
{
// The toolkit's complaints written to a captured stderr so far.
int complaintCount(const wxString& path)
{
    std::fflush(stderr);
    std::istringstream lines(TempDir::readText(path));
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
        count += line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos;
    return count;
}

std::string describe(wxWindow* w)
{
    std::string name = wxString(w->GetClassInfo()->GetClassName()).ToStdString();
    const wxString label = w->GetLabel();
    if (!label.empty())
        name += " \"" + label.Left(40).ToStdString() + "\"";
    return name;
}

// The window's parents up to its top-level one, with their sizes and minimums.
std::string chainOf(wxWindow* w)
{
    std::string chain;
    for (wxWindow* p = w->GetParent(); p != nullptr; p = p->GetParent())
    {
        const wxSize least = p->GetMinSize();
        chain += " < " + wxString(p->GetClassInfo()->GetClassName()).ToStdString() + "(" +
                 std::to_string(p->GetSize().x) + "x" + std::to_string(p->GetSize().y) + " min " +
                 std::to_string(least.x) + "x" + std::to_string(least.y) + ")";
        if (p->IsTopLevel())
            break;
    }
    return chain;
}

// What the toolkit complained of, each with the step it came in and the windows it may
// have meant: every shown window with a scroll bar, or a button, too small for one.
class ComplaintWitness
{
public:
    ComplaintWitness()
    {
        current() = this;
        // The toolkit logs through the structured log: one writer a process, kept to its end.
        static const bool installed = [] {
            g_log_set_writer_func(&ComplaintWitness::write, nullptr, nullptr);
            return true;
        }();
        (void)installed;
    }
    ~ComplaintWitness() { current() = nullptr; }
    void step(const std::string& what) { m_step = what; }
    const std::string& report() const { return m_report; }

private:
    static ComplaintWitness*& current()
    {
        static ComplaintWitness* witness = nullptr;
        return witness;
    }
    static GLogWriterOutput write(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
    {
        ComplaintWitness* witness = current();
        if (witness != nullptr && (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0 &&
            witness->m_report.size() < 6000)
        {
            std::string message;
            for (gsize i = 0; i < count; ++i)
                if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
                    message = static_cast<const char*>(fields[i].value);
            witness->m_report += "\"" + message + "\" in " + witness->m_step + "; small windows:";
            for (wxWindow* top : wxTopLevelWindows)
                if (top->IsShown())
                {
                    witness->smallIn(top);
                    if (auto* frame = dynamic_cast<UserDialogFrameBase*>(top))
                    {
                        witness->m_report += std::string(" [frame ") + (frame->showsNoConfiguration() ? "notice" : "content");
                        for (wxSizerItem* item : frame->GetSizer()->GetChildren())
                            witness->m_report += " item " + std::to_string(item->GetSize().y) + "/" +
                                                 std::to_string(item->GetMinSize().y) + (item->IsShown() ? "" : " hidden");
                        witness->m_report += "]";
                    }
                }
            witness->m_report += "\n";
        }
        return g_log_writer_default(level, fields, count, data);
    }
    void smallIn(wxWindow* w)
    {
        const wxSize size = w->GetSize();
        const bool scrolls = dynamic_cast<wxScrollBar*>(w) != nullptr || w->HasScrollbar(wxHORIZONTAL) ||
                             w->HasScrollbar(wxVERTICAL) || dynamic_cast<wxListBox*>(w) != nullptr ||
                             (dynamic_cast<wxTextCtrl*>(w) != nullptr && w->HasFlag(wxTE_MULTILINE));
        const bool button = dynamic_cast<wxAnyButton*>(w) != nullptr;
        if ((scrolls && (size.x < 60 || size.y < 60)) || (button && size.y < 20))
        {
            m_report += " " + describe(w) + " " + std::to_string(size.x) + "x" + std::to_string(size.y);
            const wxSize reach = w->GetVirtualSize(), least = w->GetMinSize();
            m_report += " (reach " + std::to_string(reach.x) + "x" + std::to_string(reach.y) + ", least " +
                        std::to_string(least.x) + "x" + std::to_string(least.y) + ")" + chainOf(w) + " in \"" +
                        wxGetTopLevelParent(w)->GetLabel().ToStdString() + "\";";
        }
        for (wxWindow* child : w->GetChildren())
            if (!child->IsTopLevel() && child->IsShown())
                smallIn(child);
    }

    std::string m_step = "the start";
    std::string m_report;
};

std::string rectText(const wxRect& r)
{
    std::ostringstream out;
    out << r.x << "," << r.y << " " << r.width << "x" << r.height;
    return out.str();
}

// How wide a choice or a combo box must be for its widest entry (or its text) to show whole.
int widthForEntries(wxControl* w, const wxItemContainer& entries, const wxString& text)
{
    int widest = w->GetTextExtent(text).x;
    for (unsigned i = 0; i < entries.GetCount(); ++i)
        widest = std::max(widest, w->GetTextExtent(entries.GetString(i)).x);
    return w->GetSizeFromTextSize(widest).x;
}

// What of the window's content does not fit: children past their parent's client area (a
// scrolled area's children excepted, in the directions it scrolls), labels and buttons
// narrower or lower than their text, choices narrower than their widest entry, sizers that
// need more than their window gives them and scrolled areas that cannot reach all of theirs.
void clippedContent(wxWindow* w, std::string& out)
{
    const wxSize client = w->GetClientSize();
    // A scrolled area shows the rest of its content a scroll away, in the directions it scrolls;
    // a list or a table lays out its own parts.
    auto* scrolled = dynamic_cast<wxScrollHelperBase*>(w);
    const bool ownParts = scrolled != nullptr && dynamic_cast<wxControl*>(w) != nullptr;
    int stepX = 0, stepY = 0;
    if (scrolled != nullptr)
        scrolled->GetScrollPixelsPerUnit(&stepX, &stepY);
    const bool scrollsX = ownParts || (scrolled != nullptr && stepX > 0 && w->HasFlag(wxHSCROLL));
    const bool scrollsY = ownParts || (scrolled != nullptr && stepY > 0 && w->HasFlag(wxVSCROLL));
    wxSizer* sizer = ownParts ? nullptr : w->GetSizer();
    if (sizer != nullptr)
    {
        const wxSize need = sizer->GetMinSize();
        if ((!scrollsX && need.x > client.x + 1) || (!scrollsY && need.y > client.y + 1))
            out += "\n  " + describe(w) + chainOf(w) + " holds " + std::to_string(need.x) + "x" +
                   std::to_string(need.y) + " in " + std::to_string(client.x) + "x" + std::to_string(client.y);
        // What lies past the scrolled size is out of reach.
        const wxSize reach = w->GetVirtualSize();
        if ((scrollsX && need.x > reach.x + 1) || (scrollsY && need.y > reach.y + 1))
            out += "\n  " + describe(w) + chainOf(w) + " holds " + std::to_string(need.x) + "x" +
                   std::to_string(need.y) + " but scrolls over " + std::to_string(reach.x) + "x" +
                   std::to_string(reach.y);
    }
    auto* frame = dynamic_cast<wxFrame*>(w);
    for (wxWindow* child : w->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect r = child->GetRect();
        // A frame's status and tool bars stand beside its client area.
        const bool frameBar = frame != nullptr && (child == frame->GetStatusBar() || child == frame->GetToolBar());
        const bool pastX = !scrollsX && (r.x < 0 || r.GetRight() > client.x);
        const bool pastY = !scrollsY && (r.y < 0 || r.GetBottom() > client.y);
        if (!frameBar && (pastX || pastY))
            out += "\n  " + describe(child) + " at " + rectText(r) + " in " + describe(w) + " of " +
                   std::to_string(client.x) + "x" + std::to_string(client.y);
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxButton*>(child) || dynamic_cast<wxCheckBox*>(child) ||
            dynamic_cast<wxRadioButton*>(child))
        {
            const wxSize best = child->GetBestSize();
            if (!child->GetLabel().empty() && (r.width + 1 < best.x || r.height + 1 < best.y))
                out += "\n  " + describe(child) + " is " + std::to_string(r.width) + "x" + std::to_string(r.height) +
                       " for its " + std::to_string(best.x) + "x" + std::to_string(best.y);
        }
        // GTK draws a box's title inside its frame: a narrower box cuts it.
        if ((dynamic_cast<wxStaticBox*>(child) || dynamic_cast<wxRadioBox*>(child)) && !child->GetLabel().empty())
        {
            const int title = child->GetTextExtent(child->GetLabel()).x;
            if (r.width + 1 < title)
                out += "\n  " + describe(child) + " is " + std::to_string(r.width) + " wide for its title's " +
                       std::to_string(title);
        }
        int need = 0;
        if (auto* choice = dynamic_cast<wxChoice*>(child))
            need = widthForEntries(choice, *choice, choice->GetStringSelection());
        else if (auto* combo = dynamic_cast<wxComboBox*>(child))
            need = widthForEntries(combo, *combo, combo->GetValue());
        if (r.width + 1 < need)
            out += "\n  " + describe(child) + " is " + std::to_string(r.width) + " wide for its entries' " +
                   std::to_string(need);
        clippedContent(child, out);
    }
}

// Controls that show their content a scroll away at any size: their best size is all of it.
bool scrollsItsContent(wxWindow* w)
{
    return dynamic_cast<wxScrollHelperBase*>(w) != nullptr || dynamic_cast<wxListBox*>(w) != nullptr ||
           dynamic_cast<wxListCtrl*>(w) != nullptr || dynamic_cast<wxTreeCtrl*>(w) != nullptr ||
           dynamic_cast<wxDataViewCtrl*>(w) != nullptr ||
           (dynamic_cast<wxTextCtrl*>(w) != nullptr && w->HasFlag(wxTE_MULTILINE));
}

// What the control needs to draw itself whole. A text field given a size of its own reports a
// best height that follows the height it has: a field of its kind made at no size of its own
// tells what one needs.
wxSize bestSizeOf(wxWindow* control)
{
    auto* text = dynamic_cast<wxTextCtrl*>(control);
    if (text == nullptr)
        return control->GetBestSize();
    auto* twin = new wxTextCtrl(text->GetParent(), wxID_ANY, text->GetValue(), wxPoint(-1000, -1000), wxDefaultSize,
                                text->GetWindowStyle());
    twin->SetFont(text->GetFont());
    const wxSize best = twin->GetBestSize();
    twin->Destroy();
    return best;
}

// Controls smaller than they need to show their content, their best size, in either direction.
// Exempt: those that scroll their content, and the bars of a frame, which take the frame's
// width whatever their fields ask.
void belowBestSize(wxWindow* w, std::string& out)
{
    // Copied: a text field's measure adds a child for a moment.
    const std::vector<wxWindow*> children(w->GetChildren().begin(), w->GetChildren().end());
    for (wxWindow* child : children)
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        auto* control = dynamic_cast<wxControl*>(child);
        const bool exempt = scrollsItsContent(child) || dynamic_cast<wxStatusBar*>(child) != nullptr ||
                            dynamic_cast<wxToolBar*>(child) != nullptr;
        if (control != nullptr && !exempt)
        {
            const wxSize size = child->GetSize(), best = bestSizeOf(child);
            if (size.x + 1 < best.x || size.y + 1 < best.y)
                out += "\n  " + describe(child) + chainOf(child) + " is " + std::to_string(size.x) + "x" +
                       std::to_string(size.y) + " below its best size " + std::to_string(best.x) + "x" +
                       std::to_string(best.y);
        }
        if (!scrollsItsContent(child))
            belowBestSize(child, out);
    }
}

// The widest line of a text, in the window's own font.
int widestLine(wxWindow* w, const wxString& text)
{
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        widest = std::max(widest, w->GetTextExtent(line).x);
    return widest;
}

// Texts that their control has no room for: a label's widest line against the label's own
// width, wherever its size came from; the headers of a list's or a table's columns against
// their columns; a status bar's texts against their fields.
void cutTexts(wxWindow* w, std::string& out)
{
    for (wxWindow* child : w->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (auto* label = dynamic_cast<wxStaticText*>(child))
        {
            const int need = widestLine(label, label->GetLabelText());
            if (need > label->GetClientSize().x + 1)
                out += "\n  " + describe(label) + " shows " + std::to_string(label->GetClientSize().x) +
                       " px of its text's " + std::to_string(need);
        }
        if (auto* list = dynamic_cast<wxListCtrl*>(child); list != nullptr && list->InReportView())
            for (int c = 0; c < list->GetColumnCount(); ++c)
            {
                wxListItem column;
                column.SetMask(wxLIST_MASK_TEXT);
                list->GetColumn(c, column);
                // The header draws its text between margins of about six pixels.
                const int need = list->GetTextExtent(column.GetText()).x + 12;
                if (!column.GetText().empty() && list->GetColumnWidth(c) < need)
                    out += "\n  column \"" + column.GetText().ToStdString() + "\" of " + describe(list) + " is " +
                           std::to_string(list->GetColumnWidth(c)) + " wide for its header's " + std::to_string(need);
            }
        if (auto* grid = dynamic_cast<wxGrid*>(child); grid != nullptr && grid->GetColLabelSize() > 0)
        {
            wxClientDC dc(grid);
            dc.SetFont(grid->GetLabelFont());
            for (int c = 0; c < grid->GetNumberCols(); ++c)
            {
                const wxString header = grid->GetColLabelValue(c);
                int width = 0, height = 0;
                dc.GetMultiLineTextExtent(header, &width, &height);
                if (grid->IsColShown(c) && (grid->GetColSize(c) + 1 < width || grid->GetColLabelSize() + 1 < height))
                    out += "\n  column \"" + header.ToStdString() + "\" of " + describe(grid) + " is " +
                           std::to_string(grid->GetColSize(c)) + "x" + std::to_string(grid->GetColLabelSize()) +
                           " for its header's " + std::to_string(width) + "x" + std::to_string(height);
            }
        }
        if (auto* bar = dynamic_cast<wxStatusBar*>(child))
            for (int f = 0; f < bar->GetFieldsCount(); ++f)
            {
                wxRect field;
                const wxString text = bar->GetStatusText(f);
                // A field ellipsizes what it cannot show; a few pixels go to its margins.
                if (!text.empty() && bar->GetFieldRect(f, field) && widestLine(bar, text) > field.width - 4)
                    out += "\n  status field " + std::to_string(f) + " \"" + text.Left(60).ToStdString() + "\" is " +
                           std::to_string(field.width) + " wide for its text's " + std::to_string(widestLine(bar, text));
            }
        cutTexts(child, out);
    }
}

// Scrolled areas whose last field cannot be scrolled into view: the scrolled size the area
// offers falls short of the child that lies farthest down or right.
void outOfScrollReach(wxWindow* w, std::string& out)
{
    for (wxWindow* child : w->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        auto* scrolled = dynamic_cast<wxScrollHelperBase*>(child);
        if (scrolled != nullptr && dynamic_cast<wxControl*>(child) == nullptr)
        {
            int stepX = 0, stepY = 0;
            scrolled->GetScrollPixelsPerUnit(&stepX, &stepY);
            // Where the view can go: the whole scrolled size in a direction it scrolls, the
            // client area in one it does not.
            const wxSize client = child->GetClientSize();
            const wxSize virt = child->GetVirtualSize();
            const int reachX = stepX > 0 ? std::max(virt.x, client.x) : client.x;
            const int reachY = stepY > 0 ? std::max(virt.y, client.y) : client.y;
            // Children stand at their scrolled positions: the view's start is added back.
            const wxPoint origin = scrolled->CalcUnscrolledPosition(wxPoint(0, 0));
            for (wxWindow* field : child->GetChildren())
            {
                if (!field->IsShown() || field->IsTopLevel())
                    continue;
                const wxRect r = field->GetRect();
                const int right = r.GetRight() + origin.x, bottom = r.GetBottom() + origin.y;
                if (right > reachX + 1 || bottom > reachY + 1)
                    out += "\n  " + describe(field) + " ends at " + std::to_string(right) + "," + std::to_string(bottom) +
                           " in " + describe(child) + chainOf(child) + ", which scrolls over " +
                           std::to_string(reachX) + "x" + std::to_string(reachY);
            }
        }
        outOfScrollReach(child, out);
    }
}

// Scrolled areas that keep part of their content out of view although the screen has room
// for the window to show it.
void hiddenWithRoom(wxWindow* w, const wxSize& room, std::string& out)
{
    for (wxWindow* child : w->GetChildren())
    {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (dynamic_cast<wxScrollHelperBase*>(child) != nullptr && dynamic_cast<wxControl*>(child) == nullptr &&
            child->GetSizer() != nullptr)
        {
            const wxSize hidden = child->GetSizer()->GetMinSize() - child->GetClientSize();
            if ((hidden.x > 1 && hidden.x <= room.x) || (hidden.y > 1 && hidden.y <= room.y))
                out += "\n  " + describe(child) + chainOf(child) + " hides " + std::to_string(std::max(hidden.x, 0)) +
                       "x" + std::to_string(std::max(hidden.y, 0)) + " of its content, the screen has room for " +
                       std::to_string(room.x) + "x" + std::to_string(room.y) + " more";
        }
        hiddenWithRoom(child, room, out);
    }
}

// The screen, the window's rectangle on it and what of its content is cut; empty when it fits.
std::string misfit(wxTopLevelWindow* w)
{
    const wxRect screen = wxDisplay(0u).GetGeometry();
    std::string out;
    const wxRect r = w->GetScreenRect();
    // The work area the window manager gives, and the window with the frame it draws round it,
    // as the X server holds them: the toolkit's own idea of the frame may be a guess.
    const XWindows::ShapeRect area = XWindows::workArea();
    const wxRect work(area.x, area.y, area.width, area.height);
    XWindows::ShapeRect outer{};
    if (const unsigned long xid = xWindowOf(w); xid != 0 && XWindows::outerRect(xid, outer))
    {
        const wxRect framed(outer.x, outer.y, outer.width, outer.height);
        if (!work.Contains(framed))
            out += "\n  framed at " + rectText(framed) + " in the work area " + rectText(work);
    }
    else if (!work.Contains(r))
        out += "\n  at " + rectText(r) + " in the work area " + rectText(work);
    clippedContent(w, out);
    belowBestSize(w, out);
    cutTexts(w, out);
    outOfScrollReach(w, out);
    hiddenWithRoom(w, screen.GetSize() - r.GetSize(), out);
    return out;
}

// Names the ECU; answers the questions of a command that opens a window with No or Cancel;
// a dialog of its own is shown as it would be, measured, and closed.
class MeasuringHook : public NameTheEcuHook
{
public:
    std::function<void(wxTopLevelWindow*)> measure;
    // The titles of the toolkit's message boxes, as they came.
    std::vector<std::string> boxTitles;
    // The trigger log's source chooser answers with this source; cancelled when none.
    int triggerSource = TriggerLogSelector::SOURCE_NONE;
    // Dialogs that run as the user sees them, for the test to drive.
    std::function<bool(wxDialog*)> runs;
    // The titles of the dialogs answered, as each closed.
    std::vector<std::string> opened;
    // The dialog of that title, when it shows, has the button of that label pressed.
    std::pair<std::string, std::string> opensFrom;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (runs && runs(dialog))
            return wxID_NONE;
        return NameTheEcuHook::Enter(dialog);
    }
    int answer(wxDialog* dialog) override
    {
        // A toolkit's box is not measured; its title is the one it shows.
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            boxTitles.push_back(box->GetTitle().ToStdString());
        if (dynamic_cast<wxMessageDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog) ||
            dynamic_cast<wxDirDialog*>(dialog))
            return wxID_CANCEL;
        // The program's own message boxes too are measured as they show.
        dialog->Show();
        EventPump::forMs(400);
        if (measure)
            measure(dialog);
        // The window that a button of this one opens is measured as it opens, over this one.
        if (dialog->GetTitle() == opensFrom.first)
            if (wxButton* button = WindowLookup::buttonLabelled(dialog, opensFrom.second))
            {
                const size_t before = opened.size();
                EXPECT_TRUE(ScreenInput::clickOn(button)) << opensFrom.second;
                EXPECT_TRUE(EventPump::until([&] { return opened.size() > before; }, 5000))
                    << "\"" << opensFrom.second << "\" in \"" << opensFrom.first << "\" opened nothing";
            }
        opened.push_back(dialog->GetTitle().ToStdString());
        dialog->Hide();
        if (auto* box = dynamic_cast<bcMessageDialog*>(dialog))
            return box->getMessage().StartsWith("ECU is online!") ? wxYES : wxID_CANCEL;
        if (dynamic_cast<TriggerLogSelector*>(dialog) && triggerSource != TriggerLogSelector::SOURCE_NONE)
            return triggerSource;
        return wxID_CANCEL;
    }
};

class EveryWindowFitsTheScreenTest : public SampleK5Window
{
protected:
    EveryWindowFitsTheScreenTest() : wasConsole(BuildVariant::isConsole()) { BuildVariant::setConsole(true); }
    ~EveryWindowFitsTheScreenTest() override
    {
        closeWindows();
        BuildVariant::setConsole(wasConsole);
    }

    // How a user leaves the window the row opened: Escape, its close box, or Enter on its Close
    // or Cancel button once that holds the focus. The window is used (Tab, Send, Start, Test)
    // before its close box closes it.
    enum Leaving
    {
        BY_ESCAPE,
        BY_CLOSE_BOX,
        BY_ENTER
    };

    // Every window of the main window's own menus and the link's going, or every window of the
    // description's menus, each opened once for each way of leaving it; at least that many
    // measured, those titles among them.
    void sweep(bool ownMenus, int leastWindows, std::initializer_list<const char*> titles,
               const std::vector<Leaving>& ways = {BY_ESCAPE, BY_CLOSE_BOX, BY_ENTER})
    {
        const wxRect screen = wxDisplay(0u).GetGeometry();
        ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
        TempDir scratch;
        std::string complainedAt;
        ComplaintWitness witness;
        {
            StderrToFile err(scratch.file("stderr.txt"));
            start();
            ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
            EventPump::forMs(500);
            EXPECT_EQ(misfit(frame.get()), "") << "the main window";
            wxMenuBar* bar = frame->GetMenuBar();
            ASSERT_NE(bar, nullptr);
            int complaintsSeen = complaintCount(scratch.file("stderr.txt"));
            if (complaintsSeen > 0)
                complainedAt += "the start (" + std::to_string(complaintsSeen) + ")\n";
            for (const MenuRow& row : ownMenus ? std::vector<MenuRow>(std::begin(MenuRows::kRows), std::end(MenuRows::kRows))
                                               : std::vector<MenuRow>())
            {
                const std::string what = MenuRows::pathOf(row);
                witness.step(what);
                const int item = rowId(bar, row);
                EXPECT_NE(item, wxNOT_FOUND) << what << ", the menu holds:" << rowsOf(bar, row.menu);
                // Once for each way of leaving it: a window opens at the size it had before, its
                // buttons where they were.
                if (item != wxNOT_FOUND)
                    for (Leaving leaving : ways)
                        open(item, what, leaving);
                // Which window a complaint came with, for the message below.
                const int heard = complaintCount(scratch.file("stderr.txt"));
                if (heard > complaintsSeen)
                    complainedAt += what + " (" + std::to_string(heard - complaintsSeen) + ")\n";
                complaintsSeen = heard;
            }
            // The windows of the description's menus.
            const UserMenuList& menus = MTConfigData::getGlobal()->m_userMenus;
            for (size_t m = 0; !ownMenus && m < menus.getCount(); ++m)
            {
                const UserMenu* menu = menus.getMenu(m);
                for (const UserMenuItem& entry : menu->items)
                {
                    if (entry.name == "std_separator")
                        continue;
                    witness.step((menu->name + " > " + entry.label).ToStdString());
                    const int item = menuItem(menu->name, entry.label);
                    EXPECT_NE(item, wxNOT_FOUND) << menu->name << " > " << entry.label;
                    if (item != wxNOT_FOUND)
                        for (Leaving leaving : ways)
                            open(item, (menu->name + " > " + entry.label).ToStdString(), leaving);
                }
            }
            // The link to the ECU goes, as when its cable is pulled: the notice of it stands at the
            // screen's bottom right, whole.
            witness.step("the ECU's link going");
            if (ownMenus)
                server.stop();
            InfoWindow* gone = nullptr;
            EXPECT_TRUE(!ownMenus || EventPump::until(
                [&] {
                    gone = InfoWindow::findOpen("Device Disconnected!", INFO_WINDOW_WARNING_NOTICE);
                    return gone != nullptr && gone->getState() == InfoWindow::STATE_HOLDING;
                },
                20000))
                << "no notice of the link going";
            if (ownMenus && gone != nullptr && gone->getState() == InfoWindow::STATE_HOLDING)
            {
                ++noticesMeasured;
                EXPECT_EQ(misfit(gone), "") << "the notice of the link going";
            }
            witness.step("the closing of the windows");
            closeWindows();
        }
        std::printf("%d windows measured\n", windowsMeasured);
        EXPECT_GE(windowsMeasured, leastWindows);
        for (const auto& [window, sizes] : sizesOpened)
            for (const wxSize& size : sizes)
                EXPECT_TRUE(size == sizes.front()) << window << " opened " << sizes.front().x << "x" << sizes.front().y
                                               << ", then " << size.x << "x" << size.y;
        // The notice of the link going, at least.
        EXPECT_GE(noticesMeasured, ownMenus ? 1 : 0);
        // The windows a fit has gone wrong for before, by the titles they show.
        for (const char* title : titles)
            EXPECT_EQ(titlesMeasured.count(title), 1u) << "\"" << title << "\" was not measured";
        std::istringstream lines(TempDir::readText(scratch.file("stderr.txt")));
        std::string line, complaints;
        int count = 0;
        while (std::getline(lines, line))
            if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
            {
                ++count;
                complaints += line + "\n";
            }
        EXPECT_EQ(count, 0) << complaints << "with:\n" << complainedAt << witness.report();
        EXPECT_TRUE(hook.unexpected.empty());
    }


    static bool living(wxWindow* w)
    {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end() &&
               w->IsShown() && !w->IsBeingDeleted();
    }

    // The shown, enabled button of the window that a user reads as its way out.
    static wxButton* closeButtonOf(wxWindow* w)
    {
        std::vector<wxButton*> buttons;
        WindowLookup::collect(w, buttons);
        for (wxButton* b : buttons)
        {
            const wxString label = b->GetLabelText();
            if (b->IsShownOnScreen() && b->IsEnabled() && (label == "Close" || label == "Cancel"))
                return b;
        }
        return nullptr;
    }

    // The controls of the window that take the focus from Tab.
    static int tabStops(wxWindow* w)
    {
        int stops = 0;
        for (wxWindow* child : w->GetChildren())
        {
            if (child->IsTopLevel() || !child->IsShownOnScreen())
                continue;
            stops += child->IsEnabled() && child->CanAcceptFocusFromKeyboard() && child->GetChildren().empty();
            stops += tabStops(child);
        }
        return stops;
    }

    // The window as a user uses it, once it holds the focus: its title bar shows its title, Tab
    // keeps the focus inside, the buttons that start work (Send, Start, Test) leave its size as
    // it was, and it ends as asked.
    void useAndLeave(wxTopLevelWindow* w, const std::string& what, Leaving leaving)
    {
        const std::string title = w->GetTitle().ToStdString();
        const std::string named = what + ", \"" + title + "\"";
        EXPECT_FALSE(title.empty()) << what << " opens a window without a title";
        if (const unsigned long xid = xWindowOf(w))
        {
            EXPECT_EQ(XWindows::title(xid), title) << named << ": the title bar shows another title";
        }
        w->Raise();
        if (!EventPump::until([&] { return w->IsActive(); }, 3000))
        {
            ADD_FAILURE() << named << " never had the focus";
            return;
        }
        EventPump::forMs(150);
        wxUIActionSimulator keys;
        if (leaving == BY_CLOSE_BOX && tabStops(w) >= 2)
        {
            // A combo box's drop-down button is a stop of the toolkit's own, no window of ours.
            keys.Char(WXK_TAB);
            EventPump::forMs(200);
            wxWindow* to = wxWindow::FindFocus();
            EXPECT_TRUE(w->IsActive() && (to == nullptr || wxGetTopLevelParent(to) == w))
                << named << ": Tab sent the focus out";
        }
        if (leaving == BY_CLOSE_BOX)
        {
            const wxSize size = w->GetSize();
            for (const char* start : {"Send", "Start", "Start Cal.", "Test"})
            {
                wxButton* button = WindowLookup::buttonLabelled(w, start);
                if (button == nullptr || !button->IsShownOnScreen() || !button->IsEnabled())
                    continue;
                ScreenInput::clickOn(button);
                EventPump::forMs(700);
                if (!living(w))
                    break;
                if (sizeNotYet.count(title) == 0)
                {
                    EXPECT_EQ(w->GetSize(), size) << named << " changed its size on " << start;
                }
                const std::string cut = misfit(w);
                EXPECT_TRUE(cut.empty()) << named << " after " << start << cut;
            }
            if (!living(w))
                return;
        }
        switch (leaving)
        {
        case BY_ESCAPE:
            keys.Char(WXK_ESCAPE);
            break;
        case BY_CLOSE_BOX:
            XWindows::requestClose(xWindowOf(w));
            break;
        case BY_ENTER:
            if (wxButton* button = closeButtonOf(w))
            {
                button->SetFocus();
                EXPECT_TRUE(EventPump::until([&] { return wxWindow::FindFocus() == button; }, 2000))
                    << named << ": its " << button->GetLabelText() << " button takes no focus";
                keys.Char(WXK_RETURN);
            }
            else
            {
                // Windows a tuner had no way out of but the title bar.
                EXPECT_EQ(mustShowClose.count(title), 0u) << named << " shows no Close button";
                leaving = BY_CLOSE_BOX;
                XWindows::requestClose(xWindowOf(w));
            }
            break;
        }
        const char* way[] = {"Escape", "its close box", "Enter on its Close or Cancel button"};
        wxWindow* focus = wxWindow::FindFocus();
        const wxString focused = focus != nullptr ? describe(focus) : std::string("nothing");
        EXPECT_TRUE(EventPump::until([&] { return !living(w); }, 3000))
            << named << " stays open after " << way[leaving] << ", the focus in " << focused;
    }

    // Chooses the row, measures every window it opens, the modal ones through the hook, and
    // leaves the tool window as asked.
    void open(int item, const std::string& what, Leaving leaving = BY_ESCAPE)
    {
        SCOPED_TRACE(what);
        const WindowsOpenedSince before;
        bool measured = false;
        const size_t boxesBefore = hook.boxTitles.size();
        hook.measure = [&](wxTopLevelWindow* w) {
            measured = true;
            ++windowsMeasured;
            titlesMeasured.insert(w->GetTitle().ToStdString());
            if (dynamic_cast<InfoWindow*>(w) == nullptr)
            {
                EXPECT_FALSE(w->GetTitle().empty()) << what << " opens a window without a title";
            }
            // Outside and inside, each the same at every opening.
            const std::string opens = what + " opens \"" + w->GetTitle().ToStdString() + "\"";
            sizesOpened[opens + " outside"].push_back(w->GetSize());
            sizesOpened[opens + " inside"].push_back(w->GetClientSize());
            if (dynamic_cast<InfoWindow*>(w) != nullptr)
                ++noticesMeasured;
            const std::string cut = misfit(w);
            EXPECT_TRUE(cut.empty()) << what << " opens \"" << w->GetTitle() << "\"" << cut;
        };
        command(item);
        std::vector<wxTopLevelWindow*> shown;
        EventPump::until(
            [&] {
                shown.clear();
                for (wxWindow* w : wxTopLevelWindows)
                    if (!before.wasThere(w) && w->IsShown() && !w->IsBeingDeleted())
                        if (auto* tlw = dynamic_cast<wxTopLevelWindow*>(w))
                            shown.push_back(tlw);
                return measured || !shown.empty();
            },
            5000);
        EventPump::forMs(400);
        // A notice slides in from below the screen: it is measured where it holds.
        for (wxTopLevelWindow* w : shown)
            if (auto* notice = dynamic_cast<InfoWindow*>(w))
                EventPump::until(
                    [&] {
                        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) ==
                                   wxTopLevelWindows.end() ||
                               notice->getState() >= InfoWindow::STATE_HOLDING;
                    },
                    5000);
        for (wxTopLevelWindow* w : shown)
            if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                hook.measure(w);
        // A box of the toolkit's own, answered unseen, counts as the window the row opens; its
        // title must say what it is, not the toolkit's word for any box.
        for (size_t b = boxesBefore; b < hook.boxTitles.size(); ++b)
        {
            measured = true;
            EXPECT_TRUE(!hook.boxTitles[b].empty() && hook.boxTitles[b] != "Message")
                << what << " opens a box titled \"" << hook.boxTitles[b] << "\"";
        }
        EXPECT_TRUE(measured) << what << " opened no window";
        hook.measure = nullptr;
        for (wxTopLevelWindow* w : shown)
            if (living(w) && dynamic_cast<InfoWindow*>(w) == nullptr)
            {
                useAndLeave(w, what, leaving);
                break;
            }
        for (wxTopLevelWindow* w : shown)
            if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                w->Close(true);
        EventPump::until(
            [&] {
                for (wxTopLevelWindow* w : shown)
                    if (std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), w) != wxTopLevelWindows.end())
                        return false;
                return true;
            },
            5000);
    }

    bool wasConsole;
    MeasuringHook hook;
    // The windows that must show a Close button of their own, by their titles.
    std::set<std::string> mustShowClose{"Throttle sensor calibration", "Wide-band sensor calibration", "Update files"};
    // Windows that still change their size on Send, Start or Test, by their titles.
    std::set<std::string> sizeNotYet;
    int windowsMeasured = 0;
    std::set<std::string> titlesMeasured;
    // The sizes each window had, one for each time it opened.
    std::map<std::string, std::vector<wxSize>> sizesOpened;
    int noticesMeasured = 0;
};
} // namespace

TEST_F(EveryWindowFitsTheScreenTest, EveryWindowOpensOnTheScreenWithItsContentUncutAndNoToolkitComplaint)
{
    ASSERT_TRUE(loaded && opened);
    sweep(true, 60,
          {"AIM Test", "HotKey managing for Log graph", "HotKey managing for Table editor",
           "HotKey managing for GPS route gauge", "Sound player", "Update files"});
}

// The description's menus, in a program of their own: the whole sweep takes minutes.
class EveryDescriptionWindowFitsTheScreenTest : public EveryWindowFitsTheScreenTest
{
};

TEST_F(EveryDescriptionWindowFitsTheScreenTest, EveryWindowOpensOnTheScreenWithItsContentUncutAndNoToolkitComplaint)
{
    ASSERT_TRUE(loaded && opened);
    sweep(false, 20, {"Orbel Main Display Settings", "Orbel Display Demo Settings"});
}

// The GPS windows of the Preferences menu, with a receiver on a pty of their own.
class GpsWindowsFitTheScreenTest : public EveryWindowFitsTheScreenTest
{
protected:
    // The windows go while the receiver still lives.
    ~GpsWindowsFitTheScreenTest() override { closeWindows(); }

    GpsReceiverOnPty gps;
    PtyPair& gpsLine = gps.line;
    std::unique_ptr<GpsReceiverPersona>& receiver = gps.receiver;
};

// Test clicked in each GPS window, the receiver answering and silent: the window keeps the size
// it opened at (a window that grew under the pointer had the next click miss), and its status,
// result and pause lines show whole within it.
TEST_F(GpsWindowsFitTheScreenTest, TestLeavesEachWindowAtItsSizeWithItsLinesWhole)
{
    ASSERT_TRUE(loaded && opened && gpsLine.ok());
    startWithSettings("port=" + server.ptyPath() + "\ntimeout=200\n[gps]\nport=" + gpsLine.path() +
                      "\nbaudrate=4800\nenabled=1\n");
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
    hook.runs = [](wxDialog* dialog) { return dynamic_cast<GPSSettingsDialogBase*>(dialog) != nullptr; };
    struct Case
    {
        const char* row;
        bool answers;
    };
    for (const Case& c : {Case{"GPS Communication", true}, Case{"GPS Communication", false},
                          Case{"GPS detection", true}, Case{"GPS detection", false}})
    {
        SCOPED_TRACE(std::string(c.row) + (c.answers ? ", the receiver answering" : ", the receiver silent"));
        receiver->silentAt(c.answers ? -1 : 4800);
        bool ran = false;
        wxSize atOpening, tested;
        std::string cut;
        wxString status, notice;
        {
            DialogTestSupport::WhenModal<GPSSettingsDialogBase> script([&](GPSSettingsDialogBase* dialog) {
                DialogTestSupport::ModalGuard guard(*dialog, 60000);
                if (auto* detection = dynamic_cast<GPSConfigDialog*>(dialog))
                    detection->setSampleWait(300);
                EventPump::forMs(400);
                atOpening = dialog->GetSize();
                const wxString waiting = dialog->getStatusText();
                wxButton* test = WindowLookup::buttonLabelled(dialog, "Test");
                wxButton* detect = WindowLookup::buttonLabelled(dialog, "Detect");
                EXPECT_TRUE(test != nullptr && ScreenInput::clickOn(test));
                // Over once the verdict is in and the buttons are free again.
                EXPECT_TRUE(EventPump::until(
                    [&] {
                        return detect->IsEnabled() && dialog->getStatusText() != waiting &&
                               !dialog->getStatusText().StartsWith("Testing");
                    },
                    30000))
                    << dialog->getStatusText();
                EventPump::forMs(300);
                tested = dialog->GetSize();
                cut = misfit(dialog);
                status = dialog->getStatusText();
                notice = dialog->getPauseNotice();
                ScreenInput::clickOn(WindowLookup::buttonLabelled(dialog, "Close"));
                EventPump::until([&] { return !dialog->IsModal(); }, 5000);
                if (dialog->IsModal())
                    dialog->EndModal(wxID_CANCEL);
                ran = true;
            });
            const int item = menuItem("Preferences", c.row);
            ASSERT_NE(item, wxNOT_FOUND);
            command(item);
        }
        ASSERT_TRUE(ran) << "no GPS window";
        EXPECT_EQ(tested, atOpening) << "after: " << status;
        EXPECT_EQ(cut, "") << status;
        EXPECT_EQ(notice, "The ECU link and the GPS receiver are paused until this window closes.");
        EXPECT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the ECU link is not given back";
    }
    EXPECT_TRUE(hook.unexpected.empty());
}

// The project wizard of its menu row, and the firmware selector its button opens over it: each
// lies on the screen, its controls at least their best size and its content uncut.
TEST_F(EveryWindowFitsTheScreenTest, TheProjectWizardAndItsFirmwareSelectorOpenWhole)
{
    ASSERT_TRUE(loaded && opened);
    start();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
    std::vector<std::string> titles;
    hook.opensFrom = {"New project", "Firmware and patch selector"};
    hook.measure = [&](wxTopLevelWindow* w) {
        titles.push_back(w->GetTitle().ToStdString());
        EXPECT_EQ(misfit(w), "") << "\"" << w->GetTitle() << "\"";
    };
    const int item = rowId(frame->GetMenuBar(), MenuRow{"Tools", "New project..."});
    ASSERT_NE(item, wxNOT_FOUND);
    command(item);
    EventPump::until([&] { return titles.size() >= 2; }, 5000);
    hook.measure = nullptr;
    EXPECT_EQ(titles, (std::vector<std::string>{"New project", "Select a firmware and patches for the project"}));
    closeWindows();
    EXPECT_TRUE(hook.unexpected.empty());
}

// The port question of a first start without a stored port, on the same screen: whole, its
// content uncut and its title bar wide enough for the whole title.
TEST_F(EveryWindowFitsTheScreenTest, ThePortQuestionOfAFirstStartFitsWithItsWholeTitle)
{
    ASSERT_TRUE(loaded && opened);
    int asked = 0;
    hook.measure = [&](wxTopLevelWindow* w) {
        auto* setup = dynamic_cast<SerialConfigDialog*>(w);
        if (setup == nullptr)
            return;
        ++asked;
        EXPECT_EQ(w->GetTitle(), "Serial Port Setup");
        EXPECT_EQ(misfit(w), "");
        EXPECT_GE(w->GetSize().x, titleBarWidth(*setup)) << "the title bar cuts the title";
    };
    startWithSettings("timeout=200\n[gps]\nenabled=0\n");
    hook.measure = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hook.unexpected.empty());
}

// The trigger log from the ECU, as a user opens it: the source chooser shows its whole title
// and the graph window opens on the screen at a size its drawn controls fit in.
TEST_F(EveryWindowFitsTheScreenTest, TheTriggerLogWindowsOpenWholeOnTheScreen)
{
    ASSERT_TRUE(loaded && opened);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
    TempDir scratch;
    std::string complainedAt;
    {
        StderrToFile err(scratch.file("stderr.txt"));
        start();
        ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
        int chooser = 0;
        hook.triggerSource = TriggerLogSelector::SOURCE_K5;
        hook.measure = [&](wxTopLevelWindow* w) {
            auto* selector = dynamic_cast<TriggerLogSelector*>(w);
            if (selector == nullptr)
                return;
            ++chooser;
            EXPECT_EQ(w->GetTitle(), "Trigger log source");
            EXPECT_EQ(misfit(w), "");
            EXPECT_GE(w->GetSize().x, titleBarWidth(*selector)) << "the title bar cuts the title";
        };
        const int item = menuItem("Tools", "Analyze/record trigger log");
        ASSERT_NE(item, wxNOT_FOUND);
        command(item);
        ASSERT_TRUE(EventPump::until([&] { return frame->getTriggerLogGraph() != nullptr; }, 5000));
        EventPump::forMs(600);
        hook.measure = nullptr;
        EXPECT_EQ(chooser, 1);
        TriggerLogGraph* graph = frame->getTriggerLogGraph();
        ASSERT_TRUE(graph->IsShown());
        EXPECT_EQ(graph->GetTitle(), "Triggers");
        const wxRect r = graph->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r)) << rectText(r);
        // Its buttons stand in two rows under the chart, the widest reaching past 600 px.
        const wxSize least = graph->GetMinSize();
        EXPECT_GE(least.x, 600);
        EXPECT_GE(least.y, 300);
        EXPECT_GE(r.width, least.x);
        EXPECT_GE(r.height, least.y);
        EXPECT_EQ(misfit(graph), "");
        // Its colour settings, from the graph's own button.
        int settings = 0;
        hook.measure = [&](wxTopLevelWindow* w) {
            if (dynamic_cast<TriggerLogGraphSettings*>(w) == nullptr)
                return;
            ++settings;
            EXPECT_EQ(w->GetTitle(), "Triggerlog Graph - Color settings");
            EXPECT_EQ(misfit(w), "");
            EXPECT_GE(w->GetSize().x, titleBarWidth(*w)) << "the title bar cuts the title";
        };
        CanvasDialogSupport::pressLabelled(graph, "Change settings");
        EXPECT_TRUE(EventPump::until([&] { return settings > 0; }, 5000)) << "no settings window";
        hook.measure = nullptr;
        EXPECT_EQ(settings, 1);
        graph->Close(true);
        EventPump::until([&] { return frame->getTriggerLogGraph() == nullptr; }, 5000);
        closeWindows();
    }
    const std::string complaints = TempDir::readText(scratch.file("stderr.txt"));
    EXPECT_EQ(complaints.find("Gtk-CRITICAL"), std::string::npos) << complaints;
    EXPECT_EQ(complaints.find("Gtk-WARNING"), std::string::npos) << complaints;
    EXPECT_TRUE(hook.unexpected.empty());
}

// The results of a long log, a short one and an empty one: each window lies within the
// screen, its content uncut; the long table scrolls inside it.
TEST_F(EveryWindowFitsTheScreenTest, TriggerLogResultsStayOnTheScreenAndScrollALongTable)
{
    ASSERT_TRUE(loaded && opened);
    const wxRect screen = wxDisplay(0u).GetGeometry();
    ASSERT_EQ(screen.GetSize(), wxSize(1280, 800)) << "the test's own screen";
    struct Case
    {
        const char* what;
        int teeth;
    };
    for (const Case& c : {Case{"a long log", 3000}, Case{"a short log", 6}, Case{"an empty log", 0}})
    {
        SCOPED_TRACE(c.what);
        TriggerLog log;
        for (int i = 0; i < c.teeth; ++i)
        {
            log.m_eventTimes[1].Add(2.0 * i);
            if (i % 12 == 0)
                log.m_eventTimes[2].Add(2.0 * i + 0.5);
        }
        auto* results = new TriggerLogResults(frame.get(), &log);
        results->Show();
        EventPump::forMs(400);
        const wxRect r = results->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r)) << rectText(r);
        EXPECT_EQ(misfit(results), "");
        // Every event has its row, however many there are.
        ASSERT_NE(results->getGrid(), nullptr);
        EXPECT_GE(results->getGrid()->GetNumberRows(), c.teeth);
        EXPECT_GE(r.height, 200) << "the window shrank to nothing";
        results->Destroy();
        EventPump::forMs(100);
    }
}

// Play pressed on a machine without a sound card: the reason shows under the buttons over as
// many lines as the window's width holds, none of it past the window's edge.
TEST_F(EveryWindowFitsTheScreenTest, PlayTriggersReasonForNotPlayingShowsWholeInItsWindow)
{
    ASSERT_TRUE(loaded && opened);
    start();
    ASSERT_TRUE(EventPump::until([&] { return online(); }, 30000)) << "the simulated K5 was not found";
    EventPump::forMs(500);
    const int item = menuItem("Tools", "Play Trigger");
    ASSERT_NE(item, wxNOT_FOUND);
    command(item);
    SoundFrame* sound = nullptr;
    ASSERT_TRUE(EventPump::until(
        [&] {
            const std::vector<SoundFrame*> frames = WindowLookup::topLevelsOf<SoundFrame>();
            sound = frames.empty() ? nullptr : frames.front();
            return sound != nullptr && sound->IsShown();
        },
        5000));
    EventPump::forMs(400);
    AudioPanel* panel = sound->getAudioPanel();
    wxWindow* play = wxWindow::FindWindowById(AudioPanel::ID_PLAY_BUTTON, panel);
    wxWindow* stop = wxWindow::FindWindowById(AudioPanel::ID_STOP_BUTTON, panel);
    ASSERT_NE(play, nullptr);
    ASSERT_NE(stop, nullptr);
    ASSERT_TRUE(ScreenInput::clickOn(play));
    EventPump::until([&] { return !panel->getPlayError().empty() || stop->IsEnabled(); }, 5000);
    if (panel->getPlayError().empty())
    {
        ScreenInput::clickOn(stop);
        sound->Close(true);
        GTEST_SKIP() << "the trigger plays on this machine";
    }
    EventPump::forMs(400);
    EXPECT_EQ(misfit(sound), "") << panel->getPlayError();
    sound->Close(true);
    EventPump::until([] { return WindowLookup::topLevelsOf<SoundFrame>().empty(); }, 5000);
}
