#pragma once

#include "toolkit/bitmapcanvas/bcParentDialog.h"
#include "foundation/common/wxVariantHash.h"

#include <map>

class bcCheckBox;

// Shows or hides the log graph's marker kinds: one check box per kind of the map, in kind
// order. The map is only read; applyTo writes the choice back.
class MarkerSettingsDialog : public bcParentDialog
{
public:
    MarkerSettingsDialog(wxWindow* parent, const std::map<int, wxVariantHash>& markers);
    ~MarkerSettingsDialog() override;

    MarkerSettingsDialog(const MarkerSettingsDialog&) = delete;
    MarkerSettingsDialog& operator=(const MarkerSettingsDialog&) = delete;

    void applyTo(std::map<int, wxVariantHash>& markers) const;

    const std::map<int, bcCheckBox*>& getCheckBoxes() const { return m_checkBoxes; }

private:
    // The canvas owns the boxes.
    std::map<int, bcCheckBox*> m_checkBoxes;
};
