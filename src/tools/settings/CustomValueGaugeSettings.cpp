/*
 * Edits a gauge's property map in a dialog, with a live preview and a way back. Moving a slider or
 * a position spinner writes straight into the caller's map and queues an event that tells the
 * parent window. The title, text and colour stay in their controls until Apply or Save stores
 * them. A snapshot taken on opening, and again after each Apply, is what Cancel, Escape and the
 * close box restore. The map belongs to the caller and must outlive the dialog.
 */
#include "tools/settings/CustomValueGaugeSettings.h"

#include "foundation/common/DirHelper.h"
#include "foundation/events/GeneralEvent.h"
#include "viewers/gauges/CustomValueGauge.h"
#include "shell/gui/HelpHelper.h"

#include <wx/accel.h>
#include <wx/button.h>
#include <wx/clrpicker.h>
#include <wx/generic/statbmpg.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/variant.h>

#include <algorithm>

namespace
{
// The snapshot and its restoring run over these keys. A property that the dialog starts to write
// must be added here too, or Cancel would leave its previewed value in the map.
const char* const kCustomValueKeys[] = {"gaugetitle", "gaugetext", "fontsize", "textcolor",
                                   "titlesize",  "titlexpos", "titleypos"};
const int kCustomValueMinSize = 8;
const int kCustomValueMaxSize = 72;
const int kTitleMinPosition = 1;
const int kTitleMaxPosition = 3840;

// Sizes of 7 and less show as the smallest size.
int shownCustomValueSize(const wxVariantHash& properties, const char* key)
{
    // A missing size gives 8, a stored 5 is shown as 8 and a stored 100 as 72. The limits are
    // applied to the long value, so the cast to int cannot overflow.
    const long size = CustomValueGauge::propertyLong(properties, key, kCustomValueMinSize);
    return size < kCustomValueMinSize ? kCustomValueMinSize : static_cast<int>(std::min<long>(size, kCustomValueMaxSize));
}

void addGridLabel(wxWindow* parent, wxSizer* grid, const char* text)
{
    grid->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(text)), 0, wxALL, 3);
}
}

// Controls with fixed ids are wired here. The buttons get their ids at run time and are connected
// where they are created.
wxBEGIN_EVENT_TABLE(CustomValueGaugeSettings, wxDialog)
    EVT_CLOSE(CustomValueGaugeSettings::OnClose)
    EVT_COMMAND_SCROLL(CustomValueGaugeSettings::kTextSizeId, CustomValueGaugeSettings::OnScroll)
    EVT_COMMAND_SCROLL(CustomValueGaugeSettings::kTitleSizeId, CustomValueGaugeSettings::OnScroll)
    EVT_SPINCTRL(CustomValueGaugeSettings::kTitleXId, CustomValueGaugeSettings::OnSpin)
    EVT_SPINCTRL(CustomValueGaugeSettings::kTitleYId, CustomValueGaugeSettings::OnSpin)
    EVT_MENU(wxID_HELP, CustomValueGaugeSettings::OnHelp)
    EVT_CHAR_HOOK(CustomValueGaugeSettings::OnCharHook)
wxEND_EVENT_TABLE()

CustomValueGaugeSettings::CustomValueGaugeSettings(wxWindow* parent, wxVariantHash* properties,
                                                   const wxArrayString& symbols, const wxColour& themeTextColour)
    : wxDialog(parent, wxID_ANY, wxS("Custom values settings"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE)
    , m_properties(properties)
    , m_themeTextColour(themeTextColour)
    , m_symbols(symbols)
{
    // The snapshot comes first, before any control exists whose events could change the map.
    keepAsOpened();
    createControls();
}

void CustomValueGaugeSettings::install()
{
    // Hands the gauge class a function that runs this dialog modally and returns its result. The
    // gauge becomes the dialog's parent and so also receives the settings-applied events.
    CustomValueGauge::setSettingsRunner([](wxWindow* gauge, wxVariantHash* properties, const wxArrayString& symbols,
                                           const wxColour& themeTextColour) {
        CustomValueGaugeSettings dialog(gauge, properties, symbols, themeTextColour);
        return dialog.ShowModal();
    });
}

void CustomValueGaugeSettings::createControls()
{
    const wxVariantHash& properties = *m_properties;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* grid = new wxFlexGridSizer(2);
    grid->AddGrowableCol(1);
    addTextRows(grid, properties);
    // The id is held back and appended after the loop below, because OnButton tells the buttons
    // apart by their place in m_buttonIds: 0 Apply, 1 Save, 2 Cancel, 3 Theme default.
    const int themeDefaultId = addLookRows(grid, properties);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // A doubled "&" shows as one character on the button; a single one would mark a shortcut
    // letter.
    for (const char* text : {"Apply", "Save && close", "Cancel"})
    {
        const int id = wxNewId();
        buttons->Add(new wxButton(this, id, wxString::FromUTF8(text)));
        m_buttonIds.Add(id);
        Connect(id, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(CustomValueGaugeSettings::OnButton));
    }
    m_buttonIds.Add(themeDefaultId);

    top->Add(grid, 0, wxALL | wxEXPAND, 3);
    top->Add(buttons, 0, wxALL | wxEXPAND, 3);
    SetSizer(top);
    top->Fit(this);
    // From here on spin events count as the user's and are previewed.
    m_ready = true;
    // F1 becomes a menu command with the help id, which the event table passes to OnHelp.
    wxAcceleratorEntry help(wxACCEL_NORMAL, WXK_F1, wxID_HELP);
    SetAcceleratorTable(wxAcceleratorTable(1, &help));
    // Escape works like Cancel, so that it also puts the preview back.
    SetEscapeId(m_buttonIds[2]);
}

// The title and the text to display, with its help icon and the completion of names.
void CustomValueGaugeSettings::addTextRows(wxSizer* grid, const wxVariantHash& properties)
{
    addGridLabel(this, grid, "Gauge title");
    // An empty or missing title is shown as "unknown", and Apply or Save then stores that word
    // unless the user changes it.
    const wxString title = CustomValueGauge::propertyText(properties, wxS("gaugetitle"), wxString());
    m_titleCtrl = new wxTextCtrl(this, wxID_ANY, title.empty() ? wxString(wxS("unknown")) : title);
    grid->Add(m_titleCtrl, 0, wxALL | wxEXPAND, 3);

    auto* textLabel = new wxBoxSizer(wxHORIZONTAL);
    textLabel->Add(new wxStaticText(this, wxID_ANY, wxS("Text to display")));
    wxImage icon(DirHelper::getDir(DirHelper::DIR_ICONS, true) + wxS("icon_help32.png"), wxBITMAP_TYPE_PNG);
    if (icon.IsOk())
        icon.Rescale(16, 16, wxIMAGE_QUALITY_HIGH);
    // The generic bitmap has a window of its own, so it gets the clicks.
    m_helpIcon = new wxGenericStaticBitmap(this, wxID_ANY, icon.IsOk() ? wxBitmap(icon) : wxNullBitmap);
    m_helpIcon->SetToolTip(wxS("Click on the icon to show help page"));
    m_helpIcon->Bind(wxEVT_LEFT_DOWN, &CustomValueGaugeSettings::OnHelpIcon, this);
    textLabel->Add(m_helpIcon, 0, wxLEFT, 3);
    grid->Add(textLabel, 0, wxALL, 3);
    m_textCtrl = new wxTextCtrl(this, wxID_ANY, CustomValueGauge::propertyText(properties, wxS("gaugetext"), wxString()),
                                wxDefaultPosition, wxSize(280, 54), wxTE_MULTILINE);
    grid->Add(m_textCtrl, 0, wxALL | wxEXPAND, 3);
    // The list is a child window of the text field and is destroyed along with it, so it is not
    // deleted here. The null callback makes it insert the chosen name directly into the field.
    m_autoCompletion = new AutoCompletition<wxTextCtrl>(m_textCtrl, wxDefaultSize, nullptr);
    m_autoCompletion->setWords(m_symbols);
}

// Sizes, colour and the title's place; gives the id of the button that takes the theme's colour.
int CustomValueGaugeSettings::addLookRows(wxSizer* grid, const wxVariantHash& properties)
{
    addGridLabel(this, grid, "Text size");
    m_textSizeSlider = new wxSlider(this, kTextSizeId, shownCustomValueSize(properties, "fontsize"), kCustomValueMinSize, kCustomValueMaxSize,
                                    wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS);
    grid->Add(m_textSizeSlider, 0, wxALL | wxEXPAND, 3);

    addGridLabel(this, grid, "Text color");
    auto* colourRow = new wxBoxSizer(wxHORIZONTAL);
    // Without a stored colour the picker starts with the theme's.
    m_colourPicker = new wxColourPickerCtrl(
        this, wxID_ANY, CustomValueGauge::propertyColour(properties, wxS("textcolor"), m_themeTextColour),
        wxDefaultPosition, wxDefaultSize, wxCLRP_SHOW_LABEL);
    colourRow->Add(m_colourPicker, 1, wxEXPAND);
    // This button changes the picker alone; the map gets the colour with the next Apply or Save.
    const int themeDefaultId = wxNewId();
    colourRow->Add(new wxButton(this, themeDefaultId, wxS("Theme default")));
    Connect(themeDefaultId, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(CustomValueGaugeSettings::OnButton));
    grid->Add(colourRow, 0, wxALL, 3);

    addGridLabel(this, grid, "Title size");
    m_titleSizeSlider = new wxSlider(this, kTitleSizeId, shownCustomValueSize(properties, "titlesize"), kCustomValueMinSize, kCustomValueMaxSize,
                                     wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL | wxSL_LABELS);
    grid->Add(m_titleSizeSlider, 0, wxALL | wxEXPAND, 3);

    addGridLabel(this, grid, "Title horizontal position");
    m_titleXSpin = new wxSpinCtrl(this, kTitleXId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS);
    // The range has to be set before the value. A new spin control goes from 0 to 100, so a stored
    // position of 500 would be cut to 100.
    m_titleXSpin->SetRange(kTitleMinPosition, kTitleMaxPosition);
    m_titleXSpin->SetValue(static_cast<int>(CustomValueGauge::propertyLong(properties, wxS("titlexpos"), kTitleMinPosition)));
    grid->Add(m_titleXSpin, 0, wxALL, 3);

    addGridLabel(this, grid, "Title vertical position");
    m_titleYSpin = new wxSpinCtrl(this, kTitleYId, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS);
    m_titleYSpin->SetRange(kTitleMinPosition, kTitleMaxPosition);
    m_titleYSpin->SetValue(static_cast<int>(CustomValueGauge::propertyLong(properties, wxS("titleypos"), kTitleMinPosition)));
    grid->Add(m_titleYSpin, 0, wxALL, 3);
    return themeDefaultId;
}

// Copies the state of all the controls into the map, whether or not they were touched. Numbers go
// in as long, the same type that preview writes.
void CustomValueGaugeSettings::storeProperties()
{
    wxVariantHash& properties = *m_properties;
    properties[wxS("gaugetitle")] = m_titleCtrl->GetValue();
    properties[wxS("gaugetext")] = m_textCtrl->GetValue();
    properties[wxS("fontsize")] = static_cast<long>(m_textSizeSlider->GetValue());
    CustomValueGauge::setPropertyColour(properties, wxS("textcolor"), m_colourPicker->GetColour());
    properties[wxS("titlesize")] = static_cast<long>(m_titleSizeSlider->GetValue());
    properties[wxS("titlexpos")] = static_cast<long>(m_titleXSpin->GetValue());
    properties[wxS("titleypos")] = static_cast<long>(m_titleYSpin->GetValue());
}

void CustomValueGaugeSettings::notifySettingsApplied()
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    GeneralEvent event(0);
    event.setText(CustomValueGauge::kSettingsAppliedText);
    // The event is queued as a copy and handled later, so the caller can finish its own work first
    // and the local event may go out of scope.
    parent->GetEventHandler()->AddPendingEvent(event);
}

// Keys absent from the map stay absent from the snapshot, which is how cancel knows to erase them
// instead of restoring a value. Clearing the preview mark makes the present map the state to
// return to.
void CustomValueGaugeSettings::keepAsOpened()
{
    m_opened.clear();
    for (const char* key : kCustomValueKeys)
    {
        const wxVariantHash::const_iterator found = m_properties->find(key);
        if (found != m_properties->end())
            m_opened[key] = found->second;
    }
    m_previewed = false;
}

void CustomValueGaugeSettings::cancel()
{
    // Without a preview since the last snapshot the map is unchanged, so there is nothing to
    // restore or announce.
    if (m_previewed)
    {
        for (const char* key : kCustomValueKeys)
        {
            // If "fontsize" was 20 on opening and the slider moved it to 30, it goes back to 20.
            // If it was not set at all, the key is removed and the gauge's own default applies
            // again.
            const wxVariantHash::const_iterator kept = m_opened.find(key);
            if (kept != m_opened.end())
                (*m_properties)[key] = kept->second;
            else
                m_properties->erase(key);
        }
        m_previewed = false;
        // Announced after the whole map is restored, so that the parent can drop the previewed
        // look.
        notifySettingsApplied();
    }
    // Also shown without a modal loop, the dialog tells how it ended.
    SetReturnCode(wxID_CANCEL);
    EndDialog(wxID_CANCEL);
}

// The close event is not skipped; cancel ends the dialog itself, and the close box therefore also
// undoes a preview.
void CustomValueGaugeSettings::OnClose(wxCloseEvent& /*event*/)
{
    cancel();
}

// The value is read from the slider and not from the event, so each kind of scroll event is
// treated alike.
void CustomValueGaugeSettings::OnScroll(wxScrollEvent& event)
{
    if (event.GetId() == kTextSizeId)
        preview(wxS("fontsize"), m_textSizeSlider->GetValue());
    else if (event.GetId() == kTitleSizeId)
        preview(wxS("titlesize"), m_titleSizeSlider->GetValue());
}

void CustomValueGaugeSettings::OnSpin(wxSpinEvent& event)
{
    // Building the controls may already send spin events.
    if (!m_ready)
        return;
    if (event.GetId() == kTitleXId)
        preview(wxS("titlexpos"), m_titleXSpin->GetValue());
    else if (event.GetId() == kTitleYId)
        preview(wxS("titleypos"), m_titleYSpin->GetValue());
}

// Changes the live map at once and marks it as differing from the snapshot; cancel relies on that
// mark to know that it must undo something.
void CustomValueGaugeSettings::preview(const wxString& key, int value)
{
    (*m_properties)[key] = static_cast<long>(value);
    m_previewed = true;
    notifySettingsApplied();
}

void CustomValueGaugeSettings::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == m_buttonIds[0])
    {
        storeProperties();
        notifySettingsApplied();
        // Taken after storing, so a later Cancel returns to the applied values and not to those
        // from the opening.
        keepAsOpened();
    }
    else if (id == m_buttonIds[1])
    {
        // Sends no event: the wxID_OK result tells the caller that the map has changed.
        storeProperties();
        SetReturnCode(wxID_OK);
        EndDialog(wxID_OK);
    }
    else if (id == m_buttonIds[2])
        cancel();
    else if (id == m_buttonIds[3])
        m_colourPicker->SetColour(m_themeTextColour);
    else
        event.Skip();
}

void CustomValueGaugeSettings::OnHelp(wxCommandEvent& /*event*/)
{
    showHelp();
}

void CustomValueGaugeSettings::OnHelpIcon(wxMouseEvent& /*event*/)
{
    showHelp();
}

void CustomValueGaugeSettings::showHelp()
{
    HelpHelper::displayHelp(wxS("Custom value gauge"));
}

void CustomValueGaugeSettings::OnCharHook(wxKeyEvent& event)
{
    // While the completion list is open, Escape is the list's: it closes the list only. The
    // key goes to the field as its key-down, which the dialog's own Escape would swallow.
    if (event.GetKeyCode() == WXK_ESCAPE && m_autoCompletion != nullptr && m_autoCompletion->IsShown())
    {
        // Makes a key-down out of the hook event and gives it the field as its source. Processing
        // it there reaches the completion's key-down handler, which hides the list.
        wxKeyEvent down(wxEVT_KEY_DOWN, event);
        down.SetEventObject(m_textCtrl);
        down.SetId(m_textCtrl->GetId());
        m_textCtrl->GetEventHandler()->ProcessEvent(down);
        return;
    }
    // Other keys, and Escape with the list closed, go on to the usual handling, where Escape acts
    // as the Cancel button.
    event.Skip();
}
