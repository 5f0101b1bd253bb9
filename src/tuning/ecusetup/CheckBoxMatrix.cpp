/*
 * Builds a grid of check boxes from a descriptor and keeps an integer of mask bits for each row,
 * derived from that row's ticks. A click arrives in OnCheckBox, which finds the row and column
 * through the control id, updates the row's bits and tells the observers. Changes made by code
 * come in through setCell, which updates the bits but stays silent. The test toggles follow a
 * separate path: their handlers turn a row number into a command text and pass it to the
 * observers. Rows index the label and toggle vectors directly, so createControls must fill these
 * in row order.
 */
#include "tuning/ecusetup/CheckBoxMatrix.h"

#include "foundation/common/Logger.h"
#include "foundation/common/ObserverBase.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"

#include <wx/brush.h>
#include <wx/checkbox.h>
#include <wx/colour.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/pen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <cmath>

// Every control is connected when it is made.
wxBEGIN_EVENT_TABLE(CheckBoxMatrix, wxPanel)
wxEND_EVENT_TABLE()

CheckBoxMatrix::CheckBoxMatrix(const CheckBoxMatrixDesc* desc, wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "id"), m_desc(desc)
{
    createControls();
}

int CheckBoxMatrix::getRowCount() const
{
    return int(m_desc->m_rowLabels.GetCount());
}

int CheckBoxMatrix::getColumnCount() const
{
    // The mask count is also the stride of the keys in m_cells, while createControls lays out one
    // column per pin, so the descriptor's pins and masks must have equal lengths.
    return int(m_desc->m_masks.size());
}

void CheckBoxMatrix::setBoldFont(wxWindow* window)
{
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    window->SetFont(font);
}

// Lays out two heading rows and then one grid row per label. The three columns beyond the pins
// hold the row label, the usage text and the test toggle, so eight pins give eleven cells per row.
// The sizer fills cells purely in the order of the Add calls, so leaving one out would shift
// everything after it.
void CheckBoxMatrix::createControls()
{
    const int rows = getRowCount();
    const int columns = int(m_desc->m_pins.size());
    auto* outer = new wxFlexGridSizer(2, 2, 0, 0);
    outer->AddGrowableCol(1);
    outer->AddGrowableRow(1);

    m_arrowBitmap = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    showArrow(drawArrow(15, 50, 15, 0));
    outer->Add(m_arrowBitmap, 0, wxTOP, 55);

    auto* grid = new wxFlexGridSizer(rows + 2, columns + 3, 0, 0);
    outer->Add(grid, 1, wxEXPAND | wxALL, 5);

    const auto header = [&](const wxString& text, int proportion, int flags) {
        auto* label = new wxStaticText(this, wxID_ANY, text);
        setBoldFont(label);
        grid->Add(label, proportion, flags, 5);
    };
    header("Output:", 1, wxALL | wxALIGN_CENTER_VERTICAL);
    for (int column = 0; column < columns; ++column)
        header(wxString::Format("%i", column + 1), 1, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL);
    header("Channels using this", 0, wxALL);
    // An empty spacer stands in for the toggle column, which has no heading; without it the second
    // heading row would start one cell early.
    grid->Add(70, 10, 1);
    header("EC36 pin:", 1, wxALL | wxALIGN_CENTER_VERTICAL);
    for (int column = 0; column < columns; ++column)
        header(wxString::Format("%i", m_desc->m_pins[size_t(column)]), 1,
               wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL);
    header("output:", 0, wxALL);
    grid->Add(70, 10, 1);

    const int masks = getColumnCount();
    for (int row = 0; row < rows; ++row)
    {
        // A row without a colour entry gets an empty string, which makes an invalid colour; the
        // IsOk checks below then leave the default background.
        const wxColour colour(size_t(row) < m_desc->m_rowColours.GetCount() ? m_desc->m_rowColours[size_t(row)]
                                                                              : wxString());
        auto* label = new wxStaticText(this, wxID_ANY, m_desc->m_rowLabels[size_t(row)]);
        setBoldFont(label);
        if (colour.IsOk())
            label->SetBackgroundColour(colour);
        grid->Add(label, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
        m_rowBits[row] = 0;
        for (int column = 0; column < columns; ++column)
        {
            const int id = int(wxNewId());
            auto* box = new wxCheckBox(this, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                       wxString::Format("ID_CHECKBOX-%i", id));
            box->SetValue(false);
            if (colour.IsOk())
                box->SetBackgroundColour(colour);
            grid->Add(box, 1, wxALL | wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL, 5);
            box->Bind(wxEVT_CHECKBOX, &CheckBoxMatrix::OnCheckBox, this);
            // The key is row times mask count plus column, the same formula getCell uses: with 8
            // masks, row 2 and column 3 give 19.
            m_cells[row * masks + column] = box;
            // The event carries just the control id, so these two maps are what lead OnCheckBox
            // back to the cell.
            m_idToRow[id] = row;
            m_idToColumn[id] = column;
        }
        auto* usage = new wxStaticText(this, wxID_ANY, wxString());
        grid->Add(usage, 0, wxALL, 5);
        m_usageLabels.push_back(usage);
        const int toggleId = int(wxNewId());
        auto* toggle = new wxToggleButton(this, toggleId, "OFF", wxDefaultPosition, wxSize(60, 18));
        // Toggles start hidden and appear through setTestMode(true).
        toggle->Hide();
        grid->Add(toggle, 0, wxALL, 5);
        m_testButtons.push_back(toggle);
        // Pushed in step with m_testButtons, so that an id's position in this vector is its row;
        // OnTestButton relies on it.
        m_testButtonIds.push_back(toggleId);
        toggle->Bind(wxEVT_TOGGLEBUTTON, &CheckBoxMatrix::OnTestButton, this);
    }

    SetSizer(outer);
    outer->Fit(this);
    outer->SetSizeHints(this);
}

wxCheckBox* CheckBoxMatrix::getCell(int row, int column) const
{
    // The column needs its own check because keys run on from row to row: with 8 columns, row 0
    // and column 8 would give key 8, which is row 1, column 0.
    if (row < 0 || row >= getRowCount() || column < 0 || column >= getColumnCount())
        return nullptr;
    const auto it = m_cells.find(row * getColumnCount() + column);
    return it == m_cells.end() ? nullptr : it->second;
}

int CheckBoxMatrix::getRowBits(int row) const
{
    const auto it = m_rowBits.find(row);
    return it == m_rowBits.end() ? 0 : it->second;
}

// Rebuilds the row's value from nothing by OR-ing the masks of its ticked boxes, so stale bits
// cannot survive. Ticks in columns 0 and 2 with masks 1 and 4 give 5.
void CheckBoxMatrix::recomputeRowBits(int row)
{
    if (row < 0 || row >= getRowCount())
        return;
    int bits = 0;
    for (int column = 0; column < getColumnCount(); ++column)
    {
        const wxCheckBox* box = getCell(row, column);
        if (box && box->GetValue())
            bits |= m_desc->m_masks[size_t(column)];
    }
    m_rowBits[row] = bits;
}

void CheckBoxMatrix::setCell(int row, int column, bool value)
{
    wxCheckBox* box = getCell(row, column);
    if (!box)
        return;
    box->SetValue(value);
    // SetValue on a check box raises no event, so OnCheckBox will not run and the stored bits must
    // be brought up to date here.
    recomputeRowBits(row);
}

// Observers get two calls per click, and the order matters: the first says whether the box was
// ticked or cleared, the second which box it was. An observer has to remember the first to make
// sense of the second.
void CheckBoxMatrix::OnCheckBox(wxCommandEvent& event)
{
    Logger::logMessage(0, "CheckBoxMatrix::OnCheckBox event id: %i ---------------", event.GetId());
    auto* box = dynamic_cast<wxCheckBox*>(FindWindow(event.GetId()));
    const auto row = m_idToRow.find(event.GetId());
    const auto column = m_idToColumn.find(event.GetId());
    if (!box || row == m_idToRow.end() || column == m_idToColumn.end())
        return;
    const int checked = box->GetValue() ? 1 : 0;
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(checked);
    // Done before the second notification, so that an observer asking getRowBits from inside it
    // already sees the new value.
    recomputeRowBits(row->second);
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(row->second, column->second);
    Logger::logMessage(0, "CheckBoxMatrix::OnCheckBox row:%i,coll:%i", row->second, column->second);
}

void CheckBoxMatrix::setRowUsage(int row, const wxString& label, bool conflicted, const wxString& conflictText)
{
    if (row < 0 || row >= int(m_desc->m_outputLabels.GetCount()) || row >= int(m_usageLabels.size()))
        return;
    wxStaticText* usage = m_usageLabels[size_t(row)];
    if (conflicted)
    {
        usage->SetLabel(label + " (CONFLICTED: " + conflictText + ")");
        usage->SetForegroundColour(wxColour(255, 0, 0));
    }
    else
    {
        usage->SetLabel(label);
        usage->SetForegroundColour(wxColour(0, 0, 0));
    }
    // The new text may be wider or narrower than the old one, so the grid is laid out again and
    // the minimum size follows it.
    if (GetSizer())
    {
        GetSizer()->Layout();
        GetSizer()->SetSizeHints(this);
    }
    Refresh();
}

// Draws a filled red arrow with its tail at (x0, y0) and its tip at (x1, y1) on a bitmap 30 pixels
// wide and y0 - y1 high. The tip therefore has to lie above the tail; otherwise an invalid bitmap
// comes back, which showArrow treats as a reason to hide the control.
wxBitmap CheckBoxMatrix::drawArrow(int x0, int y0, int x1, int y1)
{
    const int height = y0 - y1;
    // Past this check the arrow is at least one pixel long, so the divisions by length below never
    // meet zero.
    if (height <= 0)
        return wxBitmap();
    wxBitmap bitmap(30, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double length = std::hypot(dx, dy);
    const double ux = dx / length;
    const double uy = dy / length;
    // A quarter turn clockwise on screen (y down).
    const double nx = -uy;
    const double ny = ux;
    // Half the width of the shaft (g) and of the head (h), both in proportion to the length. An
    // arrow of 50 pixels gets g = 1.375 and h of about 4.3, so its shaft is nearly 3 pixels wide
    // and its head nearly 9.
    const double g = 0.055 * length / 2;
    const double h = std::tan(0.5255) * 0.15 * length;
    const auto at = [&](double along, double across) {
        return wxPoint(int(x0 + along * length * ux + across * nx), int(y0 + along * length * uy + across * ny));
    };
    // The outline runs up one side, over the tip and down the other. The head's corners sit at
    // 0.83 of the length, slightly behind the shaft's end at 0.85, which sweeps the barbs
    // backwards.
    const wxPoint points[] = {at(0, g),     at(0.85, g),  at(0.83, h), wxPoint(x1, y1),
                              at(0.83, -h), at(0.85, -g), at(0, -g),   wxPoint(x0, y0)};
    dc.SetBrush(wxBrush(*wxRED, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(*wxRED, 1));
    dc.DrawPolygon(int(sizeof(points) / sizeof(points[0])), points, 0, 0, wxODDEVEN_RULE);
    // A bitmap must not be used elsewhere while it is selected into a memory DC, so it is released
    // before being returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void CheckBoxMatrix::showArrow(const wxBitmap& bitmap)
{
    m_arrowPicture = bitmap;
    m_arrowBitmap->SetBitmap(bitmap);
    m_arrowBitmap->Show(bitmap.IsOk());
}

// Allows 24 pixels per row, so a count of 4 draws an arrow 96 pixels high. A count of 0 gives no
// bitmap and hides the arrow.
void CheckBoxMatrix::setArrowLength(int count)
{
    // Just the low eight bits of the count are used: 256 becomes 0 and -1 becomes 255.
    const int rows = int(static_cast<unsigned char>(count));
    showArrow(drawArrow(15, 24 * rows, 15, 0));
    if (GetSizer())
        Layout();
}

wxString CheckBoxMatrix::testOnText(int row)
{
    // The row is offset by 8 and written in hex before a fixed zero: row 0 gives "Manmdh80bye",
    // row 3 "Manmdhb0bye" and row 8 "Manmdh100bye".
    return wxString::Format("Manmdh%x0bye", unsigned(row + 8));
}

wxString CheckBoxMatrix::testOffText(int row)
{
    const unsigned code = static_cast<unsigned char>(row);
    // Rows 0 to 7 read the same in both bases. From row 8 on the plain number would name
    // another row's switch-on (row 8 would be row 0's "80"), so those take their hex number
    // after a leading zero, which no switch-on text has.
    if (code < 8)
        return wxString::Format("Manmdh%u0bye", code);
    // Row 8 gives "Manmdh080bye" and row 10 "Manmdh0a0bye".
    return wxString::Format("Manmdh0%x0bye", code);
}

void CheckBoxMatrix::notifyText(const wxString& text)
{
    for (size_t i = 0; i < m_observers.size(); ++i)
        m_observers[i]->notify(text);
}

void CheckBoxMatrix::OnTestButton(wxCommandEvent& event)
{
    int row = -1;
    for (size_t i = 0; i < m_testButtonIds.size(); ++i)
        if (m_testButtonIds[i] == event.GetId())
            row = int(i);
    if (row < 0 || row >= getRowCount() || row >= int(m_testButtons.size()))
        return;
    wxToggleButton* toggle = m_testButtons[size_t(row)];
    wxString text;
    // The toggle has already changed when its event arrives, so this is the new state: pressed
    // means the test is to start.
    if (toggle->GetValue())
    {
        toggle->SetLabel("ON");
        text = testOnText(row);
    }
    else
    {
        toggle->SetLabel("OFF");
        text = testOffText(row);
    }
    notifyText(text);
    Logger::logMessage(0, "CheckBoxMatrix::OnTestButton -- Test button nr. %d pressed", row);
    Logger::logMessage(0, "CheckBoxMatrix::OnTestButton - command=" + text);
}

// Sends the row's off command whether or not its test is running, and leaves the toggle as it is.
// A caller has to release the toggle itself, as setTestMode and switchOffAllTests do.
void CheckBoxMatrix::SwitchOffTests(int row)
{
    const wxString text = testOffText(row);
    notifyText(text);
    Logger::logMessage(0, "CheckBoxMatrix::SwitchOffTests off command = " + text);
}

// Entering test mode just shows the toggles and starts no test. Leaving it hides them and stops
// the tests whose toggles are still pressed.
void CheckBoxMatrix::setTestMode(bool on)
{
    for (size_t row = 0; row < m_testButtons.size(); ++row)
    {
        wxToggleButton* toggle = m_testButtons[row];
        toggle->Show(on);
        if (!on && toggle->GetValue())
        {
            // Releasing a toggle through SetValue raises no event, so the off command has to be
            // sent explicitly.
            SwitchOffTests(int(row));
            toggle->SetValue(false);
            toggle->SetLabel("OFF");
        }
    }
    Layout();
}

// Unlike setTestMode(false), this leaves the toggles visible, so test mode itself stays on.
void CheckBoxMatrix::switchOffAllTests()
{
    for (size_t row = 0; row < m_testButtons.size(); ++row)
    {
        wxToggleButton* toggle = m_testButtons[row];
        if (!toggle->GetValue())
            continue;
        SwitchOffTests(int(row));
        // A toggle left pressed would show a test as running that the ECU has stopped.
        toggle->SetValue(false);
        toggle->SetLabel("OFF");
    }
}

wxToggleButton* CheckBoxMatrix::getTestButton(int row) const
{
    return row >= 0 && row < int(m_testButtons.size()) ? m_testButtons[size_t(row)] : nullptr;
}

wxStaticText* CheckBoxMatrix::getUsageLabel(int row) const
{
    return row >= 0 && row < int(m_usageLabels.size()) ? m_usageLabels[size_t(row)] : nullptr;
}
