/*
 * Registers the table descriptor with wxWidgets so that it can be created by class name, and
 * renders its main fields as "label: value;" pairs on one line.
 */
#include "formats/description/QuorTableDesc.h"

wxIMPLEMENT_DYNAMIC_CLASS(QuorTableDesc, wxObject);

wxString QuorTableDesc::toString() const
{
    wxString text;
    text << wxS("name: ") << name << wxS(";") << wxS("title: ") << title << wxS(";") << wxS("xSTSymbol: ")
         << xSTSymbol << wxS(";") << wxS("xRTSymbol: ") << xRTSymbol << wxS(";") << wxS("ySTSymbol: ") << ySTSymbol
         << wxS(";") << wxS("yRTSymbol: ") << yRTSymbol << wxS(";") << wxS("zSTSymbol: ") << zSTSymbol << wxS(";");
    return text;
}
