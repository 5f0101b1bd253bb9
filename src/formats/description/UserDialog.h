#pragma once

#include "formats/description/UserEditFieldArray.h"

#include <wx/object.h>
#include <wx/string.h>

// One dialog that the firmware description defines. The manager tells it from the other
// descriptors by its class information.
class UserDialog : public wxObject
{
public:
    UserDialog() = default;
    UserDialog(const wxString& name, const wxString& title, int number);
    ~UserDialog() override = default;

    // Texts are taken by value and swapped in: the toolkit's strings do not move, and the
    // reader passes temporaries.
    void addField(wxString label, wxString symbolName, wxString extraText);
    void addField(wxString label, wxString symbolName, wxString extraText, wxString secondSymbolName);
    // Null when the index is not below the number of fields.
    UserEditField* getField(wxUint16 index) const;
    // Adds the line and a line feed, then takes out the first "<br>" of the whole text.
    void appendText(const wxString& line);
    void setHelpTopic(const wxString& topic) { m_helpTopic = topic; }

    wxString m_name;
    wxString m_title;
    wxString m_helpTopic;
    wxString m_text;
    int m_number = 0;
    UserEditFieldArray m_fields;

private:
    wxDECLARE_CLASS(UserDialog);
};
