#pragma once

#include "ecu/eculink/SendObjectBase.h"

#include <wx/string.h>

#include <utility>
#include <vector>

// Keeps what the group manager tells the toolbar and the layout: the kind and the text.
class RecordingSender : public SendObjectBase
{
public:
    bool SendObject(int kind, wxObject*, const wxString& text) override
    {
        sent.emplace_back(kind, text);
        return true;
    }
    std::vector<std::pair<int, wxString>> sent;
};
