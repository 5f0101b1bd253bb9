#pragma once

#include <wx/object.h>
#include <wx/string.h>

// The log converter's output settings ("/quorlog_converter").
class CSVConfig : public wxObject
{
public:
    wxString extension;
    bool autoclose = true;

private:
    wxDECLARE_DYNAMIC_CLASS(CSVConfig);
};
