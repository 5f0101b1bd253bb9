#include "rtdatastat/RTDataStat.h"

RTDataStat::RTDataStat(wxWindow* parent, wxWindowID id, const wxString& title)
    : wxFrame(parent, id, title, wxDefaultPosition, wxSize(400, 300))
{
}
