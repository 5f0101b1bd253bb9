#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <vector>

// What a click on a grid cell opens: the dialog, the values and symbols handed to it, and the
// condition under which the link works.
struct GridLink
{
    wxString target;
    std::vector<wxString> args;
    wxString condition;
    std::vector<wxString> symbols;
};

// A text that replaces the cell's own while its condition holds.
struct GridCellText
{
    wxString text;
    wxString condition;
};

struct GridCellColour
{
    wxString fillColour;
    wxString textColour;
    wxString condition;
};

// One cell of an expression grid. -1 in the numbers leaves the choice to the gauge.
struct GridCell
{
    // Horizontal alignments.
    static constexpr wxInt32 kLeft = 0;
    static constexpr wxInt32 kCentre = 0x100;
    static constexpr wxInt32 kRight = 0x200;

    std::vector<GridLink> links;
    std::vector<GridCellText> texts;
    std::vector<GridCellColour> colours;
    wxString text;
    wxInt32 auxValue = -1;
    wxInt32 decimals = -1;
    wxInt32 alignment = -1;
    wxString help;
};

// One expression grid of a description, found by its name: rows of text cells whose texts,
// colours and links change with conditions, and rows enabled by conditions.
class ExpressionGridDescriptor
{
public:
    explicit ExpressionGridDescriptor(const wxString& gridName = wxString()) : name(gridName) {}
    virtual ~ExpressionGridDescriptor() = default;

    size_t getRowCount() const { return cells.size(); }
    size_t getColumnCount() const { return m_columns; }
    bool contains(int row, int column) const;
    // Appends a row of the given texts; the grid widens to the longest row and the cells
    // of the other rows keep their contents.
    void appendRow(const std::vector<wxString>& texts);

    // Rows by columns; every row has getColumnCount() cells.
    std::vector<std::vector<GridCell>> cells;
    // Row to the expression that enables it.
    std::map<uint32_t, wxString> lineEnable;
    wxString name;
    wxString caption;
    // A column index, or -1 for none.
    wxInt32 disableCol = -1;

private:
    size_t m_columns = 0;
};
