#pragma once

#include "foundation/config/PatchFileDesc.h"

#include <wx/event.h>
#include <wx/string.h>

#include <map>
#include <memory>
#include <vector>

class PatchUiDesc;
class Project;
class wxGridBagSizer;
class wxRadioButton;
class wxWindow;

// The rows of one patch kind: a "none" radio button and one radio button with its lists per
// row; the chosen radio button's row names the patch.
class PatchManagger : public wxEvtHandler
{
public:
    PatchManagger();
    ~PatchManagger() override;

    // The kind's file extension, and part of the key its last choice is kept under.
    void setName(const wxString& name) { m_name = name; }
    const wxString& getName() const { return m_name; }

    // Places the rows from the sizer's row count on and advances it. Without a project one
    // row shows the last choice; with one, a row per patch file of the project of this kind.
    void createRows(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files, const Project* project);
    // Only the group's "none" button, starting a radio group, on the sizer's next row.
    void addNoneButton(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files);
    int addPatchRow(wxWindow* parent, wxGridBagSizer* sizer, const PatchFileList* files, const PatchFileDesc* record);
    // The file chosen when the dialog was last closed, else the first file; none without files.
    PatchFileDesc* getLastPatch() const;
    void OnRadio(wxCommandEvent& event);
    PatchFileDesc* getSelectedPatch() const;
    void setUnits(int flags);
    void fitWidths();

    // The radio button ids in the order of their rows, "none" first.
    const std::vector<int>& getRadioIds() const { return m_radioIds; }
    // The row of a radio button; none for "none" and unknown ids.
    PatchUiDesc* getRow(int radioId) const;

    // A project's patch path when it names a file directly in "matfactor" or
    // "coolantfactor" of the program directory, with "/" as separator; empty otherwise.
    static wxString safeProjectPatchPath(const wxString& path);

private:
    wxString m_name;
    const PatchFileList* m_files = nullptr;
    std::map<int, PatchUiDesc*> m_rows;
    std::vector<int> m_radioIds;
    // The rows live as long as the manager: their lists keep sending events to them.
    std::vector<std::unique_ptr<PatchUiDesc>> m_ownedRows;
};
