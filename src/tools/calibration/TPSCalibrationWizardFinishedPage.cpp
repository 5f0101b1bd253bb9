/*
 * Lays out the wizard's closing page and turns its text fields back into numbers. Old limits sit
 * in read-only fields beside editable new ones, with a test gauge below. The fields are the only
 * store of the values here: the setters write text, and getNewValues parses whatever the fields
 * hold at that moment through readLimit.
 */
#include "tools/calibration/TPSCalibrationWizardFinishedPage.h"

#include "tools/calibration/CalibrationDialogParts.h"
#include "viewers/widgets/GaugeCarrierPanel.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
// A pointSize of 0 or less keeps the control's default size and changes only the weight.
wxStaticText* tpsBoldText(wxWindow* parent, const wxString& text, int pointSize)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    wxFont font = label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    if (pointSize > 0)
        font.SetPointSize(pointSize);
    label->SetFont(font);
    return label;
}
} // namespace

TPSCalibrationWizardFinishedPage::TPSCalibrationWizardFinishedPage(wxWizard* wizard) : wxWizardPageSimple(wizard)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tpsBoldText(this, "Finish calibration", 12), 0, wxALL, 5);

    // The filter limits which characters can be typed, not the size of the number; the clamping is
    // left to readLimit. Each control keeps its own copy of the validator, so one local serves
    // both.
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST);
    digits.SetCharIncludes("0123456789");
    m_oldLowCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_oldHighCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    m_newLowCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, digits);
    m_newHighCtrl = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, digits);
    // Four columns fill row by row, so the order of the Add calls puts the 0% limits in the first
    // row and the 100% limits in the second.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    grid->Add(new wxStaticText(this, wxID_ANY, "Old TPS 0% "), 0, wxALL, 3);
    grid->Add(m_oldLowCtrl, 0, wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, " New TPS 0% "), 0, wxALL, 3);
    grid->Add(m_newLowCtrl, 0, wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, "Old TPS 100% "), 0, wxALL, 3);
    grid->Add(m_oldHighCtrl, 0, wxALL, 3);
    grid->Add(new wxStaticText(this, wxID_ANY, " New TPS 100% "), 0, wxALL, 3);
    grid->Add(m_newHighCtrl, 0, wxALL, 3);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 3);
    sizer->Add(2, 2);
    sizer->Add(tpsBoldText(this, "Press Finish to burn data to the ECU or cancel to abandon changes", 0), 0, wxALL, 3);

    auto* test = new wxBoxSizer(wxHORIZONTAL);
    test->Add(tpsBoldText(this, "Test settings:", 0), 0, wxALL, 5);
    // Sets m_carrier, so it has to run before the carrier is added to the sizer.
    createGauge();
    test->Add(m_carrier, 0, wxALL, 5);
    sizer->Add(test, 0, wxEXPAND | wxALL, 3);
    SetSizer(sizer);
    sizer->Fit(this);
}

TPSCalibrationWizardFinishedPage::~TPSCalibrationWizardFinishedPage()
{
    // This body runs before the base class destroys the child windows, so the carrier still exists
    // here.
    if (m_carrier != nullptr)
        m_carrier->unregisterWidgetIfActive();
}

void TPSCalibrationWizardFinishedPage::setOldValues(int high, int low)
{
    m_oldHighCtrl->ChangeValue(wxString::Format("%d", high));
    m_oldLowCtrl->ChangeValue(wxString::Format("%d", low));
}

void TPSCalibrationWizardFinishedPage::setNewValues(int high, int low, bool /*fromReadings*/)
{
    m_newHighCtrl->ChangeValue(wxString::Format("%d", high));
    m_newLowCtrl->ChangeValue(wxString::Format("%d", low));
}

// The parameters run low, high, the reverse of the setters; swapped arguments would still compile.
void TPSCalibrationWizardFinishedPage::getNewValues(int& low, int& high) const
{
    low = readLimit(m_newLowCtrl->GetValue());
    high = readLimit(m_newHighCtrl->GetValue());
}

void TPSCalibrationWizardFinishedPage::createGauge()
{
    // The reading page's size: smaller, the reading's long title shrinks past reading.
    m_carrier = CalibrationDialogParts::addGauge(this, "tpsADC", "adc255Gauge", 225, 228);
}

int TPSCalibrationWizardFinishedPage::readLimit(const wxString& text)
{
    int value = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        if (c < '0' || c > '9')
            break;
        // value is at most 255 before this step, so the product cannot overflow. "300" goes 3, 30,
        // 300 and returns 255; "12a7" stops at the letter and gives 12; an empty text gives 0.
        value = value * 10 + static_cast<int>(c.GetValue() - '0');
        // Past the highest limit more digits only make it larger.
        if (value > 255)
            return 255;
    }
    return value;
}
