#include "tools/gaugedesign/DescRowsForm.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/VariantToString.h"
#include "toolkit/gaugestores/GUIDescFieldArray.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "viewers/widgets/GUIDescGUIItem.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/wxsqlite3.h>

void DescRowsForm::addHeader(wxWindow* panel, wxGridBagSizer* grid, const GUIDescFieldArray& fields, int border)
{
    const int columns = static_cast<int>(fields.GetCount());
    for (int i = 0; i < columns; ++i)
    {
        const GUIDescField& field = fields[i];
        if (!field.shown)
            continue;
        auto* label = new wxStaticText(panel, wxID_ANY, field.label);
        label->SetFont(label->GetFont().Bold());
        grid->Add(label, wxGBPosition(0, i), wxDefaultSpan, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    }
    grid->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
              wxGBPosition(1, 0), wxGBSpan(1, columns + 1), wxEXPAND | wxALL, border);
}

wxButton* DescRowsForm::addFooter(wxWindow* panel, wxGridBagSizer* grid, int addId, const wxString& addLabel,
                                  int saveId, const wxString& saveLabel, int border)
{
    wxSizer* panelSizer = panel->GetSizer();
    panelSizer->Add(grid, 0, wxEXPAND);
    panelSizer->Add(new wxButton(panel, addId, addLabel), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    panelSizer->AddStretchSpacer();
    panelSizer->Add(new wxStaticLine(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
                    wxEXPAND | wxALL, border);
    auto* save = new wxButton(panel, saveId, saveLabel);
    save->Disable();
    panelSizer->Add(save, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    return save;
}

wxBitmapButton* DescRowsForm::addDeleteButton(wxWindow* panel, wxGridBagSizer* grid, int row, int column,
                                              const wxString& toolTip, int border)
{
    auto* button = new wxBitmapButton(panel, wxID_ANY, DrawHelper::loadIcon("remove-16.png"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW);
    button->SetToolTip(toolTip);
    grid->Add(button, wxGBPosition(row, column), wxDefaultSpan, wxALL, border);
    return button;
}

bool DescRowsForm::cellEdited(const GUIDescGUIItem& item)
{
    return item.isValid() && !item.isUnchanged();
}

long DescRowsForm::insertNamed(wxSQLite3Database& db, const wxString& sql, const wxString& name)
{
    return wxSQLite3ExceptionEx::Guard(&db, sql, [&] {
        wxSQLite3Statement insert = db.PrepareStatement(sql);
        insert.Bind(1, name);
        insert.ExecuteUpdate();
        return static_cast<long>(db.GetLastRowId().GetValue());
    });
}

wxString DescRowsForm::updateSql(const wxString& table, const Columns& columns, long id)
{
    wxString sql = "update " + table + " set ";
    for (size_t i = 0; i < columns.size(); ++i)
        sql += (i == 0 ? "" : ", ") + columns[i].first + "=?";
    sql += wxString::Format(" where id=%i;", static_cast<int>(id));
    return sql;
}

void DescRowsForm::runUpdate(wxSQLite3Database& db, const wxString& sql, const Columns& columns)
{
    wxSQLite3ExceptionEx::Guard(&db, sql, [&] {
        wxSQLite3Statement update = db.PrepareStatement(sql);
        for (size_t i = 0; i < columns.size(); ++i)
            update.Bind(static_cast<int>(i) + 1, VariantToString(columns[i].second));
        return update.ExecuteUpdate();
    });
}
