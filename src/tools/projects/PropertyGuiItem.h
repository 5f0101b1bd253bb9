#pragma once

class wxStaticText;
class wxTextCtrl;

// The pair of controls that shows one attribute of a project file: its name and its value.
struct PropertyGuiItem
{
    wxStaticText* label = nullptr;
    wxTextCtrl* field = nullptr;
};
