/*
 * Adapts PageBase to saved expressions by supplying the labels, the names and the text lookup, the
 * latter two read from ExpressionSQL.
 */
#include "viewers/rtdatastat/ExpressionPage.h"

#include "viewers/rtdatastat/ExpressionSQL.h"

#include <wx/combobox.h>

ExpressionPage::ExpressionPage(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style, const wxString& name)
    : PageBase(parent, id, pos, size, style, name)
{
    // Called here, not in the base: the base's constructor cannot reach these overrides.
    createControls();
    fillNames();
}

void ExpressionPage::fillNames()
{
    setNames(ExpressionSQL::getExpressions(true));
}

void ExpressionPage::createControls()
{
    buildControls("Expression name", "Expression");
}

void ExpressionPage::OnNameSelected(wxCommandEvent&)
{
    // Looked up by the combo's text, not by index, so the order of the names does not matter.
    showText(ExpressionSQL::getExpressionByName(m_nameCombo->GetValue()));
}
