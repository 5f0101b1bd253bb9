/*
 * Makes a new project file from a name and a firmware choice. The firmware dialog is created once
 * and kept, and its accepted choice is copied into m_selection, which both the description and the
 * save read. Saving needs that choice first, then a name, then a path, and only then builds the
 * XML tree and writes it. The modal result tells the caller whether to stop at the saved file
 * (wxID_OK) or go on to load it (wxID_APPLY).
 */
#include "tools/projects/ProjectWizard.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/FwPath.h"
#include "tools/firmware/SimpleFwDlg.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include <algorithm>

wxBEGIN_EVENT_TABLE(ProjectWizard, wxDialog)
    EVT_BUTTON(ProjectWizard::ID_SELECT, ProjectWizard::OnButton)
    EVT_BUTTON(ProjectWizard::ID_SAVE, ProjectWizard::OnButton)
    EVT_BUTTON(ProjectWizard::ID_CANCEL_BUTTON, ProjectWizard::OnButton)
    EVT_BUTTON(ProjectWizard::ID_SAVE_AND_LOAD, ProjectWizard::OnButton)
wxEND_EVENT_TABLE()

namespace
{
// The text is taken as HTML, so callers must escape anything the user typed, as saveProject does
// with the path.
void error(const wxString& html)
{
    UserLog::logHtml(UserLog::KIND_ERROR, html);
}

// The parent takes ownership of the new node and frees it with the tree; the returned pointer is
// only for adding to it.
wxXmlNode* element(wxXmlNode* parent, const char* name)
{
    auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, name);
    parent->AddChild(node);
    return node;
}

// Written beside the target and moved over it whole, so a failed write leaves no half file.
bool writeDocument(wxXmlDocument& doc, const wxString& path)
{
    const wxString temporary = path + ".saving";
    // Silences the toolkit's own log messages until the function returns; the caller reports the
    // failure instead.
    wxLogNull quiet;
    if (!doc.Save(temporary, 1))
    {
        wxRemoveFile(temporary);
        return false;
    }
    // The last argument allows an existing target to be replaced, so the caller must have asked
    // the user before.
    if (!wxRenameFile(temporary, path, true))
    {
        wxRemoveFile(temporary);
        return false;
    }
    return true;
}
}

ProjectWizard::ProjectWizard(const FirmwareInfo& device, wxWindow* parent, wxWindowID id, const wxString& title)
    : wxDialog(parent, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
{
    // Being a child of this window, the dialog is destroyed with it. It must outlive each opening,
    // because findFirmware is asked again when describing and saving.
    m_fwDialog = new SimpleFwDlg(this, "Select a firmware and patches for the project", device);
    m_fwDialog->FillDlg(nullptr);

    auto* box = new wxBoxSizer(wxVERTICAL);
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    nameRow->Add(new wxStaticText(this, wxID_ANY, "Project name:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_nameField = new wxTextCtrl(this, wxID_ANY, wxString());
    nameRow->Add(m_nameField, 1, wxALL, 5);
    box->Add(nameRow, 0, wxEXPAND);
    box->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(200, -1)), 0, wxEXPAND | wxALL, 5);
    box->Add(new wxButton(this, ID_SELECT, "Firmware and patch selector"), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Room for the longest description from the start, so the window keeps its size when the
    // choice changes it.
    m_contents = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    box->Add(m_contents, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    box->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(200, -1)), 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, ID_SAVE, "Save project"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CANCEL_BUTTON, "Cancel"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_SAVE_AND_LOAD, "Save and Load"), 0, wxALL, 5);
    box->Add(buttons, 0, wxALIGN_LEFT);
    SetSizer(box);
    // The width is the larger of what the rows need and 48 wide letters.
    const int width = std::max(box->CalcMin().GetWidth(), GetTextExtent(wxString('M', 48)).GetWidth());
    // Ten pixels go to the two side borders of 5, and the height holds four lines: a width of 500
    // and a character height of 16 give 490 by 68.
    m_contents->SetMinSize(wxSize(width - 10, 4 * m_contents->GetCharHeight() + 4));
    // Must follow SetMinSize, since the wrapping width is read from the minimum size.
    showContents();
    box->Fit(this);
    SetMinSize(GetSize());
}

wxString ProjectWizard::describeContents() const
{
    // The dialog is asked for its firmware only once a choice has been accepted, so the text
    // before that is the same whatever the dialog has preselected.
    const FwPath* firmware = m_selection.empty() ? nullptr : m_fwDialog->findFirmware(wxString(), wxString());
    if (!firmware)
        return "No firmware chosen yet: the project names the firmware it is made for.";
    wxString patches;
    // Only the file name of a patch is shown: an item named "left" with the value "/fw/a.bin"
    // reads "left a.bin", and further ones follow after a comma.
    for (const auto& item : m_selection)
        if (item->type == "firmware_patch")
            patches += (patches.empty() ? "" : ", ") + item->name + " " + wxFileName(item->value).GetFullName();
    // The firmware itself is not copied: the project names its version, and the installed
    // firmware set of that version is used.
    return wxString::Format("The project holds firmware %d.%d.%d%s (from the installed firmware set), ",
                            firmware->m_version.m_major, firmware->m_version.m_minor, firmware->m_version.m_build,
                            firmware->m_use16x14 ? " with 16x14 tables" : "") +
           (patches.empty() ? wxString("no sensor patch") : "the sensor patches " + patches) +
           ", and no configuration file yet: add them in its configuration set once it is chosen.";
}

void ProjectWizard::showContents()
{
    if (!m_contents)
        return;
    const int width = m_contents->GetMinSize().GetWidth();
    // Wrap puts line breaks into the label itself, so the full text is set anew each time before
    // it is wrapped.
    m_contents->SetLabel(describeContents());
    if (width > 0)
        m_contents->Wrap(width);
}

void ProjectWizard::selectFirmware()
{
    // Cancelling keeps both the earlier selection and its description.
    if (m_fwDialog->ShowModal() != wxID_OK)
        return;
    FirmwareConfigItemList chosen;
    m_fwDialog->getFirmwareItems(chosen);
    // A choice that matches no firmware leaves the earlier selection.
    if (!chosen.empty())
        m_selection = std::move(chosen);
    showContents();
}

// Returns true only when the file has been written. The checks come before any file is touched,
// and each failure leaves the wizard's fields as they are for another try.
bool ProjectWizard::saveProject()
{
    if (m_selection.empty())
    {
        error("Firmware not found! Choose a firmware.");
        return false;
    }
    const FwPath* firmware = m_fwDialog->findFirmware(wxString(), wxString());
    if (!firmware)
    {
        error("Firmware not found!");
        return false;
    }
    const wxString name = m_nameField->GetValue();
    if (name.empty())
    {
        error("The project name field is empty!");
        return false;
    }
    // The user's projects live in the writable tree; the program's own folder may be read only
    // and takes no user files.
    wxFileDialog chooser(this, "Choose a file", DirHelper::getDir(DirHelper::DIR_PROJECTS, true), wxString(),
                         "*.quorprj", wxFD_SAVE);
    // An empty answer means the user cancelled, which ends the save without an error message.
    // Otherwise "tune" becomes "tune.quorprj" and "tune.xml" becomes "tune.xml.quorprj", while the
    // extension in capitals is accepted as it is. The question about replacing comes after this,
    // so it concerns the final name.
    wxString path = FileDialogPath::ask(chooser);
    if (path.empty())
        return false;
    // Projects are found by their extension: a name typed without it gets it.
    if (!wxFileName(path).GetExt().IsSameAs("quorprj", false))
        path += ".quorprj";
    // The file dialog is answered without its own question: an existing file is only
    // replaced when the user says so.
    if (wxFileExists(path) &&
        wxMessageBox("The file " + path + " exists already.\nDo you want to replace it?", "Save project",
                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this) != wxYES)
        return false;

    wxXmlDocument doc;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, "QuorTuneProjectFile");
    // The document owns the root and so frees the whole tree on return.
    doc.SetRoot(root);
    wxXmlNode* set = element(element(root, "ProjectSettings"), "set");
    set->AddAttribute("name", name);
    set->AddAttribute("firmwareversion", wxString::Format("%d.%d.%d", firmware->m_version.m_major,
                                                          firmware->m_version.m_minor, firmware->m_version.m_build));
    set->AddAttribute("type", wxString::Format("%i", firmware->m_use16x14 ? 1 : 0));
    // The group is written even though it is empty, so the file has its place for configuration
    // files from the start.
    element(root, "ConfigFiles");
    wxXmlNode* files = element(root, "FirmwareFiles");
    // The selection also holds items of other types, and only the patches are listed in the file.
    for (const auto& item : m_selection)
    {
        if (item->type != "firmware_patch")
            continue;
        wxXmlNode* file = element(files, "File");
        file->AddAttribute("type", "firmware_patch");
        file->AddAttribute("name", item->name);
        file->AddAttribute("path", item->value);
        file->AddAttribute("active", "1");
    }
    // The escaped copy is for the log only; the file itself is written under the path as it
    // stands.
    const wxString shownPath = StringHelper::escapeHtml(path);
    if (!writeDocument(doc, path))
    {
        error("Could not saved the project file.</font><br>File: " + shownPath);
        return false;
    }
    UserLog::logHtml(UserLog::KIND_SUCCESS, "<b>New project created and file saved.</b></font><br>File: " + shownPath +
                                                "<br>" + StringHelper::escapeHtml(describeContents()));
    // Set only after a successful write, so a failed or cancelled save leaves the earlier value.
    m_savedPath = path;
    return true;
}

void ProjectWizard::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_SELECT: selectFirmware(); break;
    case ID_SAVE:
        // A false result keeps the dialog open, so the user can correct the input and save again.
        if (saveProject())
            EndModal(wxID_OK);
        break;
    case ID_CANCEL_BUTTON: EndModal(wxID_CANCEL); break;
    case ID_SAVE_AND_LOAD:
        // The same save as above; only the modal result differs, and the loading is left to the
        // caller.
        if (saveProject())
            EndModal(wxID_APPLY);
        break;
    default: break;
    }
}
