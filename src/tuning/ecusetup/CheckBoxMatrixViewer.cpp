/*
 * Joins a check-box matrix, a connector picture and a testing-mode selector into one editor for a
 * setting. A click reaches it as two notify calls: the first is remembered, the second clears the
 * same column in the other rows, recolours the pin, then stores and commits through the
 * STViewerCBMatrix. In the other direction, setRowBits turns a stored value into ticks and pin
 * colours. Test commands from the matrix are wrapped in a StringCommand and handed to the command
 * request. The destructor has to undo these links in a fixed order, because the child windows
 * outlive its body.
 */
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"

#include "foundation/config/SymbolMgr.h"
#include "ecu/eculink/CommandRequestBase.h"
#include "ecu/eculink/StringCommand.h"
#include "tuning/ecusetup/CheckBoxMatrix.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"
#include "tuning/ecusetup/EconosealPanel.h"
#include "tuning/ecusetup/STViewerCBMatrix.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>

namespace
{
const int ID_TEST_MODE = int(wxNewId());
}

wxBEGIN_EVENT_TABLE(CheckBoxMatrixViewer, wxPanel)
    EVT_COMBOBOX(ID_TEST_MODE, CheckBoxMatrixViewer::OnTestModeSelected)
wxEND_EVENT_TABLE()

CheckBoxMatrixViewer::CheckBoxMatrixViewer(const CheckBoxMatrixDesc* desc, STDataMgrBase* dataMgr,
                                           CommandRequestBase* commandRequest, SymbolMgr* symbolMgr, wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      StaticViewersController(parent, desc->m_helpTopic), m_desc(desc), m_commandRequest(commandRequest),
      m_symbolMgr(symbolMgr)
{
    setDataMgr(dataMgr);
    buildControls();
}

CheckBoxMatrixViewer::~CheckBoxMatrixViewer()
{
    // Comes first because the off commands travel from the matrix through notify(text) to the
    // command request, which needs this object still registered as an observer.
    if (m_testModeCombo && m_testModeCombo->GetValue() == "ON")
        m_matrix->switchOffAllTests();
    // The controller part would reach the matrix viewer after this body has destroyed it.
    detachViewers();
    m_viewers.clear();
    // The matrix is a child window and is destroyed later, by the window base class. By then the
    // observer part of this object is gone, so the matrix must not keep a pointer to it.
    if (m_matrix)
        m_matrix->removeObserver(this);
}

// Looks at the direct children of the top-level windows; a viewer nested deeper is not found.
bool CheckBoxMatrixViewer::switchOffTestsEverywhere()
{
    bool switched = false;
    for (wxWindow* window : wxTopLevelWindows)
        for (wxWindow* child : window->GetChildren())
        {
            auto* viewer = dynamic_cast<CheckBoxMatrixViewer*>(child);
            if (!viewer || !viewer->m_matrix)
                continue;
            // The toggles are read before switchOffAllTests, which releases them and would make
            // the result false every time.
            for (int row = 0; row < viewer->m_matrix->getRowCount(); ++row)
                if (wxToggleButton* toggle = viewer->m_matrix->getTestButton(row))
                    switched = switched || toggle->GetValue();
            viewer->m_matrix->switchOffAllTests();
        }
    return switched;
}

void CheckBoxMatrixViewer::buildControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    auto* warning = new wxStaticText(this, wxID_ANY, "Must not be changed with running engine");
    CheckBoxMatrix::setBoldFont(warning);
    warning->SetForegroundColour(wxColour(255, 0, 0));

    auto* testing = new wxStaticBoxSizer(wxHORIZONTAL, this, "Testing mode");
    auto* prompt = new wxStaticText(testing->GetStaticBox(), wxID_ANY, "Switch testing mode");
    wxArrayString choices;
    choices.Add("OFF");
    choices.Add("ON");
    m_testModeCombo = new wxComboBox(testing->GetStaticBox(), ID_TEST_MODE, "OFF", wxDefaultPosition, wxDefaultSize,
                                     choices, wxCB_READONLY | wxCB_DROPDOWN);
    testing->Add(prompt, 0, wxALL, 5);
    testing->Add(m_testModeCombo, 0, wxALL, 5);

    m_matrix = new CheckBoxMatrix(m_desc, this, wxID_ANY);
    m_matrix->addObserver(this);
    auto* matrixBox = new wxStaticBoxSizer(wxVERTICAL, this, m_desc->m_groupLabel);
    matrixBox->Add(m_matrix, 0, wxALL, 5);

    m_pinPanel = new EconosealPanel(this, 36, 3, wxID_ANY, wxDefaultPosition);
    auto* pinBox = new wxStaticBoxSizer(wxVERTICAL, this, "Econoseal 36 pinout");
    pinBox->Add(m_pinPanel, 0, wxALIGN_CENTER | wxALL, 5);

    sizer->Add(warning, 0, wxALL, 5);
    sizer->Add(testing, 0, wxALL, 5);
    sizer->Add(matrixBox, 0, wxEXPAND | wxALL, 5);
    sizer->Add(pinBox, 0, wxALL, 5);
    sizer->Fit(this);
    SetInitialSize(wxDefaultSize);

    // Without the symbol m_cbViewer stays null; notify(int, int) checks for that and then changes
    // just the picture and the ticks.
    Symbol* symbol = m_symbolMgr ? m_symbolMgr->find(m_desc->m_symbolName) : nullptr;
    if (!symbol)
        return;
    m_cbViewer = std::make_unique<STViewerCBMatrix>(*symbol, this, m_symbolMgr->getSymbols());
    // The controller gets a plain pointer while the unique_ptr keeps ownership, which is why the
    // destructor detaches the viewers before its members go.
    addViewer(m_cbViewer.get());
    updateAll();
}

void CheckBoxMatrixViewer::notify(int value)
{
    // Kept for the notify(int, int) that follows for the same click and carries no tick state of
    // its own.
    m_lastChecked = value != 0;
}

// Keeps each output with one row at most. With the injector descriptor, ticking row 2, column 3
// clears column 3 in the other seven rows and paints pin 20 in "#008080". Clearing a box paints
// its pin white.
void CheckBoxMatrixViewer::notify(int row, int column)
{
    if (column < 0 || size_t(column) >= m_desc->m_pins.size() || row < 0 ||
        size_t(row) >= m_desc->m_rowColours.GetCount())
        return;
    const int pin = m_desc->m_pins[size_t(column)];
    if (m_lastChecked)
    {
        // setCell notifies nobody, so clearing the other rows does not lead back into this method.
        for (int other = 0; other < int(m_desc->m_rowLabels.GetCount()); ++other)
            if (other != row)
                m_matrix->setCell(other, column, false);
        m_pinPanel->setPinColour(pin, wxColour(m_desc->m_rowColours[size_t(row)]), true);
    }
    else
    {
        m_pinPanel->setPinColour(pin, wxColour("#FFFFFF"), true);
    }
    if (!m_cbViewer)
        return;
    // The commit follows the store, and both wait until the loop above has cleared the other rows,
    // so that their reduced bits are stored along with the clicked row's.
    m_cbViewer->storeValues();
    m_cbViewer->commitValues();
    if (auto* facade = dynamic_cast<STDataMgrFacade*>(m_dataMgr))
        facade->postRefresh();
    else if (m_dataMgr)
        m_dataMgr->refreshViewers();
}

void CheckBoxMatrixViewer::notify(const wxString& command)
{
    if (m_commandRequest)
        m_commandRequest->request(new StringCommand(command, 0, false));
}

// Ticks the boxes whose mask is in the value and clears the rest: with the injector descriptor, 5
// ticks columns 0 and 2 and paints pins 7 and 8. Nothing is stored and no observer is called.
void CheckBoxMatrixViewer::setRowBits(int row, int value)
{
    if (row < 0 || row >= int(m_desc->m_rowColours.GetCount()))
        return;
    const wxColour colour(m_desc->m_rowColours[size_t(row)]);
    for (size_t c = 0; c < m_desc->m_masks.size(); ++c)
    {
        if ((value & m_desc->m_masks[c]) != 0)
        {
            m_matrix->setCell(row, int(c), true);
            if (c < m_desc->m_pins.size())
                m_pinPanel->setPinColour(m_desc->m_pins[c], colour, true);
        }
        else
        {
            // The pin keeps its colour here, because another row may hold this output and have
            // painted it already.
            m_matrix->setCell(row, int(c), false);
        }
    }
}

int CheckBoxMatrixViewer::getRowBits(int row) const
{
    return m_matrix->getRowBits(row);
}

void CheckBoxMatrixViewer::setRowUsage(int row, const wxString& label, bool conflicted, const wxString& conflictText)
{
    m_matrix->setRowUsage(row, label, conflicted, conflictText);
}

void CheckBoxMatrixViewer::OnTestModeSelected(wxCommandEvent& /*event*/)
{
    m_matrix->setTestMode(m_testModeCombo->GetValue() == "ON");
}
