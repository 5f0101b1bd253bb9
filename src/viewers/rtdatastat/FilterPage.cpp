/*
 * Ties the shared page to the filter kind: construction builds the controls and lists the saved
 * filters by name, and choosing a name fetches its text from the store into the editor.
 */
#include "viewers/rtdatastat/FilterPage.h"

#include "viewers/rtdatastat/ExpressionSQL.h"

#include <wx/combobox.h>

FilterPage::FilterPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : PageBase(parent, id, pos, size, style, name)
{
    // Called here, not in the base: the base's constructor cannot reach these overrides.
    createControls();
    // Has to follow createControls, since the name list is null until then.
    fillNames();
}

void FilterPage::fillNames()
{
    setNames(ExpressionSQL::getFilters(true));
}

void FilterPage::createControls()
{
    buildControls("Filter name", "Filter expression");
}

void FilterPage::OnNameSelected(wxCommandEvent&)
{
    showText(ExpressionSQL::getFilterByName(m_nameCombo->GetValue()));
}
