/*
 * Builds the graph's toolbar and carries text commands one way and tool states the other. Buttons
 * and the zoom box go through send to the graph's onToolbarCommand, whereas the graph sets or
 * reads the controls by key with setToolState and getToolState. The panel is a child window of the
 * graph, which destroys it.
 */
#include "widgets/MVG_ToolbarPanel.h"

#include "widgets/MultiValueGraph.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>

MVG_ToolbarPanel::MVG_ToolbarPanel(MultiValueGraph* graph)
    : wxPanel(graph, wxID_ANY, wxDefaultPosition, wxSize(-1, MultiValueGraph::kToolbarHeight)), m_graph(graph)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Must come before the first addButton, which adds its button through GetSizer.
    SetSizer(row);
    addButton("+", "deltazoom", "1");
    addButton("-", "deltazoom", "-1");
    addButton("1:1", "setzoom", "100");
    // Starts without choices; "zoomboxinit" supplies them. Without wxTE_PROCESS_ENTER the Enter
    // key would not raise the text event bound below.
    m_zoomBox = new wxComboBox(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(90, -1), 0, nullptr,
                               wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    row->Add(m_zoomBox, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    auto chosen = [this](wxCommandEvent&) { send("setzoom", m_zoomBox->GetValue()); };
    m_zoomBox->Bind(wxEVT_COMBOBOX, chosen);
    m_zoomBox->Bind(wxEVT_TEXT_ENTER, chosen);
    addButton("Fit", "fittosel", wxString());
    addButton("Markers", "openmarkersdlg", wxString());
    // Ticking the box sends no command; its state is there to be asked for under "refreshgauges".
    m_refreshToggle = new wxCheckBox(this, wxID_ANY, "Refresh gauges");
    row->Add(m_refreshToggle, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    m_refreshButton = addButton("Refresh", "refreshlockedlen", wxString());
    addButton("Profile", "opendesceditor", wxString());
    addButton("Theme", "openthemeeditor", wxString());
    addButton("Search", "startsearch", wxString());
}

wxButton* MVG_ToolbarPanel::addButton(const wxString& label, const wxString& command, const wxString& value)
{
    auto* button = new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    GetSizer()->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    // Command and value are captured by copy, because the handler runs long after the arguments
    // are gone.
    button->Bind(wxEVT_BUTTON, [this, command, value](wxCommandEvent&) { send(command, value); });
    return button;
}

void MVG_ToolbarPanel::send(const wxString& command, const wxString& value)
{
    if (m_graph != nullptr)
        m_graph->onToolbarCommand(command, value);
}

wxVariant MVG_ToolbarPanel::getToolState(const wxString& key) const
{
    if (key == "refreshgauges")
        return wxVariant(m_refreshToggle->GetValue());
    return wxVariant();
}

// Returns 1 for a known key, even if its value could not be converted and the control was left
// alone, and 0 for an unknown key.
int MVG_ToolbarPanel::setToolState(const wxString& key, const wxVariant& value)
{
    bool flag = false;
    if (key == "refreshgauges")
    {
        if (value.Convert(&flag))
            m_refreshToggle->SetValue(flag);
        return 1;
    }
    if (key == "enable_refresh_button")
    {
        if (value.Convert(&flag))
            m_refreshButton->Enable(flag);
        return 1;
    }
    if (key == "zoomboxinit")
    {
        // The old choices go in any case, so a value that is not a string array leaves the list
        // empty.
        m_zoomBox->Clear();
        if (value.GetType() == "arrstring")
        {
            const wxArrayString choices = value.GetArrayString();
            m_zoomBox->Append(choices);
        }
        return 1;
    }
    if (key == "setzoom")
    {
        const wxString text = value.GetString();
        // The search ignores case. Text that is not among the choices, such as a zoom typed
        // freely, is shown as it is. Neither way raises the two events bound in the constructor,
        // so the graph does not get its own zoom back as a command.
        const int index = m_zoomBox->FindString(text);
        if (index != wxNOT_FOUND)
            m_zoomBox->SetSelection(index);
        else
            m_zoomBox->SetValue(text);
        return 1;
    }
    if (key == "setfocus_to_zoombox")
    {
        // Only true moves the focus; false is accepted and does nothing.
        if (value.Convert(&flag) && flag)
            m_zoomBox->SetFocus();
        return 1;
    }
    return 0;
}
