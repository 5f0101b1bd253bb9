#pragma once

#include <cstdint>
#include <memory>

class ColoredArea;
class GDDescItem;
class wxComboBox;
class wxGridBagSizer;
class wxSizer;
class wxSlider;
class wxTextCtrl;
class wxWindow;

// The controls of one coloured area in the descriptor editor. The add-area row has only the
// page and its grid.
struct AreaRow
{
    wxTextCtrl* minText = nullptr;
    wxTextCtrl* maxText = nullptr;
    wxComboBox* colourBox = nullptr;
    // The edited descriptor's area; not owned. A restore replaces the areas, so the row finds
    // its area again by areaId.
    ColoredArea* area = nullptr;
    wxSizer* rowSizer = nullptr;
    wxGridBagSizer* pageGrid = nullptr;
    wxWindow* page = nullptr;
    int32_t areaId = -1;
};

// One row of the descriptor editor; which fields are set tells its kind.
struct PropertyRow
{
    wxSlider* slider = nullptr;
    wxTextCtrl* text = nullptr;
    // The store owns the items.
    const GDDescItem* item = nullptr;
    std::unique_ptr<AreaRow> areaRow;
    bool numeric = false;
};
