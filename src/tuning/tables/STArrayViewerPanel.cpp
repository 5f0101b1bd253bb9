/*
 * Shows one axis as pairs of text fields and carries edits back to the working model. update fills
 * both fields of a pair from the data manager and remembers the text; storeValues compares against
 * that text to find edits, and commitValues then calls commitCell for the elements. Validation and
 * the matrix getters work on the field texts alone and need no data manager. The two field vectors
 * run in parallel, indexed by element, and stay empty for a symbol that is not one-dimensional.
 */
#include "tuning/tables/STArrayViewerPanel.h"

#include "foundation/common/Logger.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

STArrayViewerPanel::STArrayViewerPanel(wxWindow* parent, const Symbol& symbol, const wxString& title)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, wxPanelNameStr),
      m_title(title), m_symbol(symbol), m_isOneDimensional(symbol.m_order == 1)
{
    // Comes after the initialisers because it reads the title, the symbol and the dimension flag.
    buildControls();
}

void STArrayViewerPanel::buildControls()
{
    if (!m_isOneDimensional)
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, m_symbol.m_name + " is not an 1-dimension array!!!"), 1, wxEXPAND);
        SetSizer(sizer);
        return;
    }
    auto* box = new wxStaticBox(this, wxID_ANY, m_title);
    wxFont bold = box->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    box->SetFont(bold);
    auto* boxSizer = new wxStaticBoxSizer(box, wxVERTICAL);
    SetSizer(boxSizer);
    for (int i = 0; i < m_symbol.m_shape[0]; ++i)
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        // Both fields are children of the static box, which destroys them; the vectors only point
        // at them. The left one is disabled, so it can show a value but not take one.
        auto* current = new wxTextCtrl(box, wxID_ANY, wxString());
        current->Disable();
        // The element index doubles as the window id of the editable field.
        auto* next = new wxTextCtrl(box, i, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                    wxTextValidator(wxFILTER_NUMERIC));
        // Their height is fixed now, as the toolkit measures them before any layout: measured
        // again once laid out, a field reports the height it was stretched to and more, and the
        // window grew by that at every opening.
        for (wxTextCtrl* field : {current, next})
            field->SetMinSize(field->GetBestSize());
        row->Add(current, 1, wxEXPAND | wxALL, 1);
        row->Add(next, 1, wxEXPAND | wxALL, 1);
        boxSizer->Add(row, 1, wxEXPAND);
        m_currentFields.push_back(current);
        m_newFields.push_back(next);
    }
}

void STArrayViewerPanel::update()
{
    if (!m_isOneDimensional || !m_dataMgr)
        return;
    m_shownTexts.assign(m_newFields.size(), wxString());
    for (size_t i = 0; i < m_newFields.size(); ++i)
    {
        // Rounded for display only: 1250.6 in the model appears as 1251 in both fields.
        const wxString text = wxString::Format("%.0f", double(m_dataMgr->getValue(m_symbol, 0, int(i))));
        // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look
        // like typing.
        m_currentFields[i]->ChangeValue(text);
        m_newFields[i]->ChangeValue(text);
        // Kept exactly as written to the field, since storeValues compares texts and not numbers.
        m_shownTexts[i] = text;
    }
}

void STArrayViewerPanel::requestRead()
{
    if (m_isOneDimensional && m_dataMgr)
        m_dataMgr->addPageToRead(m_symbol.m_pageNo);
}

void STArrayViewerPanel::storeValues()
{
    if (!m_isOneDimensional || !m_dataMgr)
        return;
    // Before the first update no text is remembered, so each field counts as edited; one still
    // empty then fails the number test below and is skipped.
    for (size_t i = 0; i < m_newFields.size(); ++i)
    {
        const wxString text = m_newFields[i]->GetValue();
        // The fields show whole numbers: storing an untouched one would round the axis.
        if (i < m_shownTexts.size() && text == m_shownTexts[i])
            continue;
        double value = 0;
        // One unreadable field is logged and left out, while the remaining elements are still
        // stored.
        if (!text.ToDouble(&value))
        {
            Logger::logMessage(0, "%s in line:%d element %d of %s is not a number (%s): not stored",
                               __PRETTY_FUNCTION__, __LINE__, int(i), m_symbol.m_name, text);
            continue;
        }
        m_dataMgr->setValue(m_symbol, 0, int(i), value);
    }
}

void STArrayViewerPanel::commitValues()
{
    if (!m_isOneDimensional || !m_dataMgr)
        return;
    // Goes through all elements, including those storeValues skipped as untouched.
    for (size_t i = 0; i < m_newFields.size(); ++i)
        m_dataMgr->commitCell(m_symbol, 0, int(i));
}

wxString STArrayViewerPanel::getName()
{
    return "STArrayViewerPanel - " + m_symbol.m_name;
}

void STArrayViewerPanel::showError(const wxString& message)
{
    wxMessageBox(message, "TableMapper Error", wxOK | wxICON_ERROR, this);
}

// Works in two passes: first all texts are parsed, then limits and order are checked on the
// numbers, because the order test looks at the following element too. It stops at the first
// failure, so a caller has to run it again after each correction. A symbol that is not
// one-dimensional has no fields and passes.
bool STArrayViewerPanel::validateNewValues()
{
    if (!m_isOneDimensional)
        return true;
    const size_t n = m_newFields.size();
    std::vector<double> current(n, 0);
    std::vector<double> next(n, 0);
    // Restores the field before the message appears and sets the focus after it closes, as the
    // message box takes the focus while open. Returning false lets the loops below report and
    // leave in one statement.
    const auto fail = [this](size_t i, const wxString& message) {
        m_newFields[i]->ChangeValue(m_currentFields[i]->GetValue());
        m_lastError = message;
        showError(message);
        m_newFields[i]->SetFocus();
        return false;
    };
    // A text that is no number would count as 0 and be reported against its neighbour.
    for (size_t i = 0; i < n; ++i)
    {
        m_currentFields[i]->GetValue().ToDouble(&current[i]);
        if (!m_newFields[i]->GetValue().ToDouble(&next[i]))
            return fail(i, wxString::Format("Value( %s ) is not a number!!!", m_newFields[i]->GetValue()));
    }
    // Equal neighbours pass, since the comparisons are strict. With current values 1000 to 5000
    // and new ones 1000, 3000, 2000, 5000, element 0 passes, then element 1 fails as 3000 is
    // greater than the next value 2000; it is element 1 that is reset, not element 2.
    for (size_t i = 0; i < n; ++i)
    {
        wxString message;
        // The end limits are tested before the neighbours, so a first or last element outside the
        // range is reported against the limit even if its order is wrong too.
        if (i == 0 && current[0] > next[0])
            message = wxString::Format("Value( %.0f ) is lesser than minimum( %.0f )!!!", next[0], current[0]);
        else if (i == n - 1 && next[i] > current[n - 1])
            message = wxString::Format("Value( %.0f ) is greater than maximum( %.0f )!!!", next[i], current[n - 1]);
        else if (i + 1 < n && next[i] > next[i + 1])
            message = wxString::Format("Value( %.0f ) is greater than next( %.0f )!!!", next[i], next[i + 1]);
        else if (i > 0 && next[i - 1] > next[i])
            message = wxString::Format("Value( %.0f ) is lesser than previous( %.0f )!!!", next[i], next[i - 1]);
        if (!message.empty())
            return fail(i, message);
    }
    return true;
}

bool STArrayViewerPanel::fillFrom(const std::vector<wxTextCtrl*>& fields, QuorMatrix<double>& values)
{
    // Tested before the resize, so a refusal leaves the caller's matrix as it was.
    if (fields.size() > QuorMatrix<double>::kMaxCount)
        return false;
    // Element i lands in row 0, column i, the one-row form in which the mapper takes its axes.
    values.resize(1, unsigned(fields.size()));
    for (size_t i = 0; i < fields.size(); ++i)
    {
        double value = 0;
        // No text is rejected here; that is the work of validateNewValues.
        fields[i]->GetValue().ToDouble(&value);
        values.setValue(0, unsigned(i), value);
    }
    return true;
}

bool STArrayViewerPanel::getCurrentValues(QuorMatrix<double>& values) const
{
    return fillFrom(m_currentFields, values);
}

bool STArrayViewerPanel::getNewValues(QuorMatrix<double>& values) const
{
    return fillFrom(m_newFields, values);
}
