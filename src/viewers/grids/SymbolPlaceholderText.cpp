#include "viewers/grids/SymbolPlaceholderText.h"

#include "foundation/common/LiveValue.h"
int SymbolPlaceholderText::collectSymbolPlaceholders(const wxString& text, PlaceholderNameSet& names)
{
    enum State
    {
        OUTSIDE,
        AFTER_DOLLAR,
        IN_NAME
    };
    State state = OUTSIDE;
    wxString name;
    int count = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUniChar c = *it;
        switch (state)
        {
        case OUTSIDE:
            if (c == '$')
                state = AFTER_DOLLAR;
            break;
        case AFTER_DOLLAR:
            // Whatever stands between the dollar sign and the brace is passed over.
            if (c == '{')
                state = IN_NAME;
            break;
        case IN_NAME:
            if (c == '}')
            {
                names.insert(name);
                ++count;
                name.clear();
                state = OUTSIDE;
            }
            else
                name += c;
            break;
        }
    }
    return count;
}

bool SymbolPlaceholderText::findSymbolValue(const DoubleHash& values, const wxString& name, double& value)
{
    const DoubleHash::const_iterator found = values.find(name);
    if (found == values.end())
        return false;
    value = found->second;
    return true;
}

wxString SymbolPlaceholderText::formatValue(double value, int digits)
{
    // Within 1 of the not-live mark a value counts as the mark here, as cell texts always took it.
    if (value < LiveValue::kNone + 1.0)
        return wxS("NA");
    // A negative precision means none to printf; say so plainly instead.
    if (digits < 0)
        digits = 0;
    return wxString::Format(wxString::Format(wxS("%%.%df"), digits), value);
}

void SymbolPlaceholderText::substituteSymbolValues(const DoubleHash& values, const PlaceholderNameSet& names, wxString& text,
                                                   int digits)
{
    for (PlaceholderNameSet::const_iterator it = names.begin(); it != names.end(); ++it)
    {
        double value = 0.0;
        if (!findSymbolValue(values, *it, value))
            continue;
        text.Replace(wxS("${") + *it + wxS("}"), formatValue(value, digits));
    }
}
