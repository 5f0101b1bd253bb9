#pragma once

#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/variant.h>
#include <wx/xml/xml.h>

#include <functional>
#include <map>
#include <vector>

class QTPreferencesBase;
class QuorTuneControllerIF;
class wxBitmap;
class wxBookCtrlEvent;
class wxComboBox;
class wxImageList;
class wxListbook;
class wxMouseEvent;
class wxPanel;
class wxSizer;

// One page of the definition file.
struct PanelEntry
{
    wxString name;
    wxString icon;
};

// A choice list and the preference key it edits.
struct ChoiceBinding
{
    wxString key;
    wxComboBox* control = nullptr;
    bool isInt = true;
};

// A modal dialog whose pages are described by preferences/preferences.xml beside the
// program: labels, pictures, links to the connection dialogs and choice lists bound to the
// program's preference store. Selections reach the store at once; Save writes its file and
// closes the dialog.
class QTPreferencesDialog : public wxDialog
{
public:
    using LinkDialogFactory = std::function<wxDialog*(wxWindow* parent, QuorTuneControllerIF* controller)>;

    // The shipped description is about a kilobyte.
    static constexpr size_t kMaxDefinitionBytes = 1024 * 1024;

    QTPreferencesDialog(wxWindow* parent, QuorTuneControllerIF* controller);
    ~QTPreferencesDialog() override;

    bool loadDefinition();
    void makeIcons(const wxBitmap& source, wxBitmap& colour, wxBitmap& grey);
    void createBook(wxSizer* sizer);
    wxPanel* createPanel(int index);
    void parseSettingsNode(wxXmlNode* node, wxPanel* page, wxSizer* sizer);
    void addText(wxXmlNode* node, wxPanel* page, wxSizer* sizer);
    void addLink(wxXmlNode* node, wxPanel* page, wxSizer* sizer);
    void addChoice(wxXmlNode* node, wxPanel* page, wxSizer* sizer);
    void addImage(wxXmlNode* node, wxPanel* page, wxSizer* sizer);
    void openDialog(const wxString& name);

    void OnPageChanged(wxBookCtrlEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnLinkEnter(wxMouseEvent& event);
    void OnLinkLeave(wxMouseEvent& event);
    void OnLinkClick(wxMouseEvent& event);
    void OnChoiceSelected(wxCommandEvent& event);

    static wxWindowID getSaveId();
    static wxWindowID getCloseId();
    // The definition file in the program's own tree, wherever the program was started from.
    static wxString getDefinitionPath();
    // How the dialog of a link target is made; a target nobody registered opens nothing.
    static void registerLinkDialog(const wxString& target, LinkDialogFactory factory);
    // The program's own connection dialogs for "ECUCommunicationDialog" and
    // "GPSCommunicationDialog"; the main window registers them when it sets up the store.
    static void registerProgramDialogs();

    wxListbook* getBook() const { return book; }
    const std::vector<PanelEntry>& getPanels() const { return panels; }
    const std::map<int, ChoiceBinding>& getChoices() const { return choices; }
    const std::map<int, wxString>& getLinkTargets() const { return linkTargets; }

private:
    void addSpacer(wxSizer* sizer);
    // The icons folder followed by a name from the definition file, or empty for a name
    // that would leave that folder.
    static wxString iconPath(const wxString& name);

    wxWindow* parent;
    QuorTuneControllerIF* controller;
    std::vector<PanelEntry> panels;
    wxImageList* imageList;
    wxListbook* book = nullptr;
    int iconWidth = 80;
    int iconHeight = 80;
    wxXmlDocument document;
    std::map<int, wxString> linkTargets;
    std::map<int, ChoiceBinding> choices;
    // The choices picked since the last Save, by control id; Save puts them into the store and
    // any other way out drops them.
    std::map<int, wxVariant> picked;
    QTPreferencesBase* store;
};
