/*
 * Supplies the ready-made descriptor of the injector-output matrix, filled with eight rows and
 * eight columns.
 */
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"

// Registered without a creator: descriptors are only ever made in code.
wxIMPLEMENT_ABSTRACT_CLASS(CheckBoxMatrixDesc, wxObject);

CheckBoxMatrixDesc* CheckBoxMatrixDesc::createInjOutVisual()
{
    auto* desc = new CheckBoxMatrixDesc();
    desc->m_symbolName = "h0";
    desc->m_dialogName = "injOutVisual";
    desc->m_helpTopic = "Injector outputs";
    desc->m_groupLabel = "Injector group table (red arrow shows order of firing)";
    const char* const colours[] = {"#FF0000", "#00FF00", "#008080", "#800000",
                                   "#008000", "#000080", "#808080", "#808000"};
    for (int row = 0; row < 8; ++row)
    {
        desc->m_rowLabels.Add(wxString::Format("InjGroup %d", row));
        desc->m_rowColours.Add(colours[row]);
        desc->m_outputLabels.Add(wxString::Format("%d", row));
    }
    // Pins and masks pair up by index: the column at index 3 stands for pin 20 and mask 8. Both
    // lists must keep the same length and order.
    desc->m_pins = {7, 19, 8, 20, 9, 18, 6, 17};
    desc->m_masks = {1, 2, 4, 8, 16, 32, 64, 128};
    return desc;
}
