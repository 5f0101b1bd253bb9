#pragma once

#include "viewers/grids/SymbolPlaceholderText.h"
#include "formats/description/ExpressionGridDescriptor.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

// One cell as the expression grid widget shows it: the descriptor cell's texts, links and
// colour rules, and what the last evaluation and layout made of them.
struct ExpressionGridCell
{
    wxRect rect;
    wxString text;
    wxString sourceText;
    // Placeholder cells only: the text whose placeholders the next frame fills.
    wxString templateText;
    int digits = 5;
    int decimals = 1;
    int alignment = GridCell::kRight;
    PlaceholderNameSet variables;
    std::vector<GridLink> links;
    std::vector<GridCellText> textVariants;
    std::vector<GridCellColour> colourRules;
    wxColour background;
    wxColour foreground;
    bool disabled = false;
    bool linkActive = true;
    wxString linkTarget;
    wxString note;
    std::vector<wxString> linkSymbols;

    bool isPlaceholderCell() const { return !variables.empty(); }
};
