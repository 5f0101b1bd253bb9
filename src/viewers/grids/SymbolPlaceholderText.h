#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/LiveValue.h"

#include <wx/hashset.h>
#include <wx/string.h>

// Symbol names, each held once.
WX_DECLARE_HASH_SET(wxString, wxStringHash, wxStringEqual, PlaceholderNameSet);

// Texts that carry live values: "${name}" stands for the value of the symbol name. The names
// are collected once (to request the symbols) and the values put in on every frame.
class SymbolPlaceholderText
{
public:
    // Adds the names of the text's closed placeholders to the set; returns how many
    // placeholders were closed, repeats included.
    static int collectSymbolPlaceholders(const wxString& text, PlaceholderNameSet& names);
    static bool findSymbolValue(const DoubleHash& values, const wxString& name, double& value);
    // Replaces every placeholder of each name that has a value: not live (below -999999) by "NA", else by
    // the value with that many decimals. A name without a value stays as written.
    static void substituteSymbolValues(const DoubleHash& values, const PlaceholderNameSet& names, wxString& text,
                                       int digits);
    // What substituteSymbolValues puts in for one value.
    static wxString formatValue(double value, int digits);

private:
    SymbolPlaceholderText() = delete;
};
