/*
 * Builds a tabbed preferences window from an XML definition and writes the user's picks to the
 * global preference store. The constructor reads the definition into the document, the panel list
 * and the image list, then makes one page per panel, turning each setting into two cells of a
 * grid. Two maps keyed by control id, one for choices and one for links, tie the controls back to
 * preference keys and dialog names when events arrive. Picks wait in a third map until Save copies
 * them to the store and writes it. Links open dialogs through a program-wide table of factories,
 * which must be registered before a link is clicked.
 */
#include "tools/settings/QTPreferencesDialog.h"

#include "foundation/common/BoundedXmlReader.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/QTPreferencesBase.h"
#include "foundation/config/QTPreferencesException.h"
#include "foundation/config/QTPreferencesIni.h"
#include "shell/gui/DialogEnd.h"
#include "shell/gui/ECUConfigPanel.h"
#include "tools/settings/GPSConfigDialog2.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/control.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/windowid.h>

namespace
{
// The table lives inside the function, so it is built on first use and a registration from another
// file's start-up code finds it ready. All dialogs share it.
std::map<wxString, QTPreferencesDialog::LinkDialogFactory>& linkDialogs()
{
    static std::map<wxString, QTPreferencesDialog::LinkDialogFactory> factories;
    return factories;
}

// Accepts null, so callers can pass the result of GetNext() or GetChildren() unchecked. The type
// test keeps comments and text between the tags from counting as elements.
bool isElement(const wxXmlNode* node, const char* name)
{
    return node && node->GetType() == wxXML_ELEMENT_NODE && node->GetName() == name;
}

// A decimal whole number, all of the text; false otherwise.
bool decimal(const wxString& text, long& value)
{
    // Base 10 reads "010" as ten and refuses "0x10". A sign is accepted, so "-1" passes and
    // callers must check the range themselves.
    return !text.empty() && text.ToLong(&value, 10);
}

wxStaticText* titleLabel(wxWindow* parent, const wxString& text, const wxColour& background)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->SetForegroundColour(*wxWHITE);
    label->SetBackgroundColour(background);
    wxFont font = label->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(18);
    label->SetFont(font);
    return label;
}
}

// Reserved once and kept for the life of the program, so every dialog instance uses the same id
// and it cannot collide with those NewControlId() hands to links and choices.
wxWindowID QTPreferencesDialog::getSaveId()
{
    static const wxWindowID id = wxIdManager::ReserveId();
    return id;
}

wxWindowID QTPreferencesDialog::getCloseId()
{
    // Forces the Save id to be reserved first, so the order of the two does not depend on which
    // getter is called first.
    getSaveId();
    static const wxWindowID id = wxIdManager::ReserveId();
    return id;
}

wxString QTPreferencesDialog::getDefinitionPath()
{
    // An update of the shipped definitions is read in their place.
    return DirHelper::updatedFile(DirHelper::getDir(DirHelper::DIR_PROGRAM, true) + "preferences" +
                                  DirHelper::getSeparator() + "preferences.xml");
}

void QTPreferencesDialog::registerLinkDialog(const wxString& target, LinkDialogFactory factory)
{
    // Registering a target again replaces its earlier factory. The table is searched at the click,
    // so a page built before the registration still finds it.
    linkDialogs()[target] = std::move(factory);
}

void QTPreferencesDialog::registerProgramDialogs()
{
    registerLinkDialog("ECUCommunicationDialog", [](wxWindow* owner, QuorTuneControllerIF* appController) -> wxDialog* {
        return new ECUConfigPanel(owner, appController);
    });
    registerLinkDialog("GPSCommunicationDialog", [](wxWindow* owner, QuorTuneControllerIF* appController) -> wxDialog* {
        return new GPSConfigDialog2(owner, appController);
    });
}

wxString QTPreferencesDialog::iconPath(const wxString& name)
{
    // The definition file names pictures; it must not reach files outside the icons folder.
    const wxFileName relative(name);
    // Each test refuses one form: no name, an absolute path, a ".." folder anywhere in the path, a
    // name starting with two dots, and a backslash, which wxFileName takes as a separator on
    // Windows but not elsewhere. For example "sub/a.png" passes, while "sub/../../a.png" gives an
    // empty result that callers treat as no picture.
    if (name.empty() || relative.IsAbsolute() || relative.GetDirs().Index("..") != wxNOT_FOUND ||
        name.StartsWith("..") || name.Find('\\') != wxNOT_FOUND)
        return wxString();
    // Folder and name are joined with nothing between them, so the folder has to come back with
    // its separator at the end.
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    return dir.empty() ? wxString() : dir + name;
}

QTPreferencesDialog::QTPreferencesDialog(wxWindow* parentWindow, QuorTuneControllerIF* appController)
    : parent(parentWindow),
      controller(appController),
      imageList(new wxImageList(80, 80, true, 1)),
      store(QTPreferencesBase::getGlobal())
{
    // Must come before loadDefinition(), which loads the panel icons as PNG. wxImage takes
    // ownership of the handler, so it is not deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    Create(parent, wxID_ANY, "QuorTune Preferences", wxDefaultPosition, wxSize(600, 440),
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    // Button and book events are command events that travel up from the child windows, so they can
    // be bound on the dialog before those children exist.
    Bind(wxEVT_LISTBOOK_PAGE_CHANGED, &QTPreferencesDialog::OnPageChanged, this);
    Bind(wxEVT_BUTTON, &QTPreferencesDialog::OnButton, this, getSaveId());
    Bind(wxEVT_BUTTON, &QTPreferencesDialog::OnButton, this, getCloseId());

    // Both early returns leave a dialog without book or buttons. That is why the destructor and
    // OnPageChanged() test the book for null.
    if (!loadDefinition())
    {
        wxMessageBox("Cannot open preferences.xml!", "Error", wxOK | wxICON_ERROR);
        return;
    }
    if (panels.empty())
    {
        wxMessageBox("No panels defined!", "Error", wxOK | wxICON_ERROR);
        return;
    }

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    createBook(sizer);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, getSaveId(), "Save"), 0, wxEXPAND | wxALL, 5);
    buttons->Add(new wxButton(this, getCloseId(), "Close dialog"), 0, wxEXPAND | wxALL, 5);
    sizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    SetSizer(sizer);
    // Sets the minimum size from the controls and shrinks the window to them; the last SetSize()
    // brings it back to its intended size.
    sizer->SetSizeHints(this);
    Fit();
    SetSize(wxSize(600, 440));
}

QTPreferencesDialog::~QTPreferencesDialog()
{
    // The book does not own the list and, as a child window, is destroyed later by the base class.
    // Detaching the list first keeps the book from holding a deleted pointer.
    if (book)
        book->SetImageList(nullptr);
    delete imageList;
}

// False means the file is missing or could not be parsed. A well-formed file without panels
// returns true, and the constructor reports that case separately. Each call appends to the panel
// and image lists, so it is meant to run once per dialog.
bool QTPreferencesDialog::loadDefinition()
{
    const wxString path = getDefinitionPath();
    if (!wxFileExists(path))
    {
        Logger::logMessage(0, "%s", "QTPreferencesDialog::loadDefinition() missing: " + path);
        return false;
    }
    {
        // The parser's own complaints would pop up a log window; ours goes to the program log.
        wxLogNull quiet;
        if (!BoundedXmlReader::loadFile(document, path, kMaxDefinitionBytes) || !document.GetRoot())
        {
            Logger::logMessage(0, "%s", "QTPreferencesDialog::loadDefinition() not well-formed: " + path);
            return false;
        }
    }
    for (wxXmlNode* node = document.GetRoot()->GetChildren(); node; node = node->GetNext())
    {
        if (!isElement(node, "panel"))
            continue;
        PanelEntry entry{node->GetAttribute("name", wxString()), node->GetAttribute("icon", wxString())};
        wxBitmap source;
        const wxString icon = iconPath(entry.icon);
        if (!icon.empty() && wxFileExists(icon))
        {
            wxLogNull quiet;
            source.LoadFile(icon, wxBITMAP_TYPE_PNG);
        }
        // A panel without a readable picture keeps its two places in the list, blank.
        if (!source.IsOk())
        {
            wxImage blank(iconWidth, iconHeight);
            blank.SetRGB(wxRect(0, 0, iconWidth, iconHeight), 0xD0, 0xD0, 0xD0);
            source = wxBitmap(blank);
        }
        wxBitmap colour;
        wxBitmap grey;
        makeIcons(source, colour, grey);
        // The order matters: panel k has its grey picture at 2k and its coloured one at 2k + 1, so
        // panel 2 uses images 4 and 5. createBook() and OnPageChanged() compute with this, so each
        // panel must add exactly two images.
        imageList->Add(grey);
        imageList->Add(colour);
        panels.push_back(entry);
    }
    return true;
}

// The source must be a valid bitmap; loadDefinition() puts a blank in place of an unreadable one
// before calling. Both results get the icon size, which has to match the size the image list was
// created with.
void QTPreferencesDialog::makeIcons(const wxBitmap& source, wxBitmap& colour, wxBitmap& grey)
{
    wxImage image = source.ConvertToImage();
    if (image.GetWidth() != iconWidth || image.GetHeight() != iconHeight)
        image.Rescale(iconWidth, iconHeight, wxIMAGE_QUALITY_NORMAL);
    colour = wxBitmap(image);
    grey = wxBitmap(image.ConvertToGreyscale(0.299, 0.587, 0.114));
}

void QTPreferencesDialog::createBook(wxSizer* sizer)
{
    // Set before the pages are made, because createPanel() uses the book as their parent window.
    book = new wxListbook(this, wxID_ANY, wxDefaultPosition, wxSize(130, -1), wxLB_DEFAULT, wxString());
    book->SetImageList(imageList);
    // Needs panels and image list already filled by loadDefinition(). Each page starts with its
    // grey picture; OnPageChanged() gives the selected one its colour.
    for (size_t k = 0; k < panels.size(); ++k)
        book->AddPage(createPanel(static_cast<int>(k)), panels[k].name, false, static_cast<int>(2 * k));
    sizer->Add(book, 1, wxEXPAND | wxALL, 3);
}

// The index counts panel elements in document order, the same order in which loadDefinition()
// filled the panel list, so both describe the same panel. An index outside that range, negative
// ones included, gives an error page rather than null, so the caller can add the result to the
// book as it is.
wxPanel* QTPreferencesDialog::createPanel(int index)
{
    wxXmlNode* element = nullptr;
    int seen = 0;
    // The counter moves on only for panel elements, because the right side of && is skipped for
    // other nodes. With panel, comment, panel, index 1 finds the third node.
    for (wxXmlNode* node = document.GetRoot() ? document.GetRoot()->GetChildren() : nullptr; node;
         node = node->GetNext())
        if (isElement(node, "panel") && seen++ == index)
        {
            element = node;
            break;
        }

    auto* page = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!element || index < 0 || static_cast<size_t>(index) >= panels.size())
    {
        sizer->Add(titleLabel(page, " ERROR", wxColour(128, 0, 0)), 0, wxEXPAND);
        sizer->Add(new wxStaticText(page, wxID_ANY, "Missing information. The preferences file may be corrupted"), 1,
                   wxEXPAND | wxALL, 20);
        page->SetSizer(sizer);
        sizer->Fit(page);
        return page;
    }
    sizer->Add(titleLabel(page, " " + panels[static_cast<size_t>(index)].name, wxColour(0, 64, 128)), 0,
               wxEXPAND | wxBOTTOM, 8);
    // Two columns: parseSettingsNode() has to add exactly two cells for each setting it handles,
    // or the rows after it shift sideways.
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    for (wxXmlNode* setting = element->GetChildren(); setting; setting = setting->GetNext())
        if (isElement(setting, "setting"))
            parseSettingsNode(setting->GetChildren(), page, grid);
    sizer->Add(grid, 0, wxEXPAND | wxALL, 3);
    page->SetSizer(sizer);
    sizer->Fit(page);
    return page;
}

void QTPreferencesDialog::addSpacer(wxSizer* sizer)
{
    // Fills a grid cell that has nothing to show, so the cells after it stay in their columns.
    sizer->Add(3, 3);
}

// Takes the first child of a setting as the left cell and its next sibling as the right one;
// further siblings are ignored. Every branch adds exactly one cell, a spacer where the element is
// missing or unknown, and so do the add methods called from here. A setting without children adds
// no cells at all, which also keeps the columns aligned.
void QTPreferencesDialog::parseSettingsNode(wxXmlNode* node, wxPanel* page, wxSizer* sizer)
{
    if (!node)
        return;
    if (isElement(node, "text"))
        addText(node, page, sizer);
    else
        addSpacer(sizer);

    wxXmlNode* right = node->GetNext();
    if (!right || right->GetType() != wxXML_ELEMENT_NODE || isElement(right, "empty"))
        addSpacer(sizer);
    else if (isElement(right, "text"))
        addText(right, page, sizer);
    else if (isElement(right, "link"))
        addLink(right, page, sizer);
    else if (isElement(right, "choice"))
        addChoice(right, page, sizer);
    else if (isElement(right, "img"))
    {
        Logger::logMessage(0, "QTPreferencesDialog::parseSettingsNode() img");
        addImage(right, page, sizer);
    }
    else
        addSpacer(sizer);
}

void QTPreferencesDialog::addText(wxXmlNode* node, wxPanel* page, wxSizer* sizer)
{
    // Texts of the definition are shown as written: an "&" is no mnemonic.
    auto* label = new wxStaticText(page, wxID_ANY, wxControl::EscapeMnemonics(node->GetAttribute("name", wxString())));
    const wxString colour = node->GetAttribute("color", wxString());
    if (!colour.empty())
        label->SetForegroundColour(wxColour(colour));
    const wxString style = node->GetAttribute("style", wxString());
    if (style == "bold" || style == "italic")
    {
        wxFont font = label->GetFont();
        if (style == "bold")
            font.SetWeight(wxFONTWEIGHT_BOLD);
        else
            font.SetStyle(wxFONTSTYLE_ITALIC);
        label->SetFont(font);
    }
    const wxString tooltip = node->GetAttribute("tooltip", wxString());
    if (!tooltip.empty())
        label->SetToolTip(tooltip);
    sizer->Add(label, 0, wxALL, 3);
}

void QTPreferencesDialog::addLink(wxXmlNode* node, wxPanel* page, wxSizer* sizer)
{
    const wxString target = node->GetAttribute("target", wxString());
    const wxString name = node->GetAttribute("name", wxString());
    // A link that could not open anything still has to take up its grid cell, so it becomes a
    // spacer.
    if (node->GetAttribute("type", wxString()) != "dialog" || target.empty() || name.empty())
    {
        addSpacer(sizer);
        return;
    }
    const wxWindowID id = wxWindow::NewControlId();
    auto* link = new wxStaticText(page, id, wxControl::EscapeMnemonics(name));
    link->SetForegroundColour(wxColour("#336699"));
    wxFont font = link->GetFont();
    font.SetUnderlined(true);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    link->SetFont(font);
    // OnLinkEnter() and OnLinkClick() look the target up by this id, which mouse events carry from
    // the label they happened on.
    linkTargets[id] = target;
    sizer->Add(link, 0, wxALL, 3);
    // Mouse events do not travel up to parent windows, so the handlers are bound on the label
    // itself.
    link->Bind(wxEVT_ENTER_WINDOW, &QTPreferencesDialog::OnLinkEnter, this);
    link->Bind(wxEVT_LEAVE_WINDOW, &QTPreferencesDialog::OnLinkLeave, this);
    link->Bind(wxEVT_LEFT_DOWN, &QTPreferencesDialog::OnLinkClick, this);
    const wxString tooltip = node->GetAttribute("tooltip", wxString());
    if (!tooltip.empty())
        link->SetToolTip(tooltip);
}

// An "int" choice stores the position of the selected item, any other type stores its text.
// Reordering the items in the definition, or switching sorting on, therefore changes what an
// already stored number selects.
void QTPreferencesDialog::addChoice(wxXmlNode* node, wxPanel* page, wxSizer* sizer)
{
    const wxString key = node->GetAttribute("name", wxString());
    const wxString type = node->GetAttribute("type", "int");
    const wxString defaultText = node->GetAttribute("default", "0");
    const bool editable = node->GetAttribute("editable", "1") != "0";
    const bool sorted = node->GetAttribute("sorted", "0") == "1";
    const wxString source = node->GetAttribute("source", wxString());
    const wxWindowID id = wxWindow::NewControlId();

    long style = wxCB_DROPDOWN;
    if (sorted)
        style |= wxCB_SORT;
    if (!editable)
        style |= wxCB_READONLY;
    auto* control = new wxComboBox(page, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, style);
    if (source.empty())
        for (wxXmlNode* item = node->GetChildren(); item; item = item->GetNext())
            if (isElement(item, "elem"))
                control->Append(item->GetNodeContent());

    long defaultIndex = -1;
    // A failed conversion may still have written the digits it could read, as with "12abc", so the
    // value is reset to mean no default.
    if (!decimal(defaultText, defaultIndex))
        defaultIndex = -1;
    auto select = [control](long index) {
        // An index beyond the list shows no selection, as an index that is no number does.
        control->SetSelection(index >= 0 && index < static_cast<long>(control->GetCount()) ? static_cast<int>(index)
                                                                                           : wxNOT_FOUND);
    };
    const bool isInt = type == "int";
    if (isInt)
    {
        try
        {
            // Throwing for a null store leads to the same handler as a failed read, so both fall
            // back to the default.
            const long stored = store ? store->getLong(key) : throw QTPreferencesException();
            // A negative stored value counts as not set and takes the default. One that is too
            // large does not: with three items and 5 stored, the box shows no selection.
            select(stored >= 0 ? stored : defaultIndex);
        }
        catch (const QTPreferencesException&)
        {
            select(defaultIndex);
        }
    }
    else
    {
        try
        {
            control->SetValue(store ? store->getString(key) : throw QTPreferencesException());
        }
        catch (const QTPreferencesException&)
        {
            control->SetValue(defaultText);
        }
    }

    sizer->Add(control, 0, wxALL, 3);
    // OnChoiceSelected() and Save find the key and the kind of value through this entry. The
    // control pointer is not owned; the page deletes the box.
    choices[id] = ChoiceBinding{key, control, isInt};
    // Only a picked item reaches the store; text typed without picking one stays in the box.
    control->Bind(wxEVT_COMBOBOX, &QTPreferencesDialog::OnChoiceSelected, this);
}

void QTPreferencesDialog::addImage(wxXmlNode* node, wxPanel* page, wxSizer* sizer)
{
    const wxString path = iconPath(node->GetAttribute("src", wxString()));
    if (path.empty() || !wxFileExists(path))
    {
        addSpacer(sizer);
        return;
    }
    wxImage image;
    {
        wxLogNull quiet;
        image.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!image.IsOk())
    {
        addSpacer(sizer);
        return;
    }
    // Width and height are replaced independently, without keeping the proportions: a 100 by 50
    // picture with only width="200" is drawn 200 by 50.
    long width = image.GetWidth();
    long height = image.GetHeight();
    long value = 0;
    // A size that is no positive decimal number keeps the picture's own.
    if (decimal(node->GetAttribute("width", wxString()), value) && value > 0)
        width = value;
    if (decimal(node->GetAttribute("height", wxString()), value) && value > 0)
        height = value;
    if (width != image.GetWidth() || height != image.GetHeight())
        image.Rescale(static_cast<int>(width), static_cast<int>(height), wxIMAGE_QUALITY_NORMAL);
    sizer->Add(new wxStaticBitmap(page, wxID_ANY, wxBitmap(image)), 0, wxALL, 3);
}

void QTPreferencesDialog::openDialog(const wxString& name)
{
    wxWindow* owner = nullptr;
    // Besides finding the factory's target, this fixes the owner of the new dialog: this window
    // for the ECU dialog, the window that opened the preferences for the GPS one. Any other name
    // returns here even when a factory is registered for it, so a new link target needs a branch
    // as well as a registration.
    if (name == "ECUCommunicationDialog")
        owner = this;
    else if (name == "GPSCommunicationDialog")
        owner = parent;
    else
        return;
    auto factory = linkDialogs().find(name);
    if (factory == linkDialogs().end() || !factory->second)
    {
        Logger::logMessage(0, "%s", "QTPreferencesDialog::openDialog() not available: " + name);
        return;
    }
    wxDialog* dialog = factory->second(owner, controller);
    if (!dialog)
        return;
    dialog->ShowModal();
    // The dialog was made with new, and ShowModal() merely hides it at the end. Destroy() frees it
    // and, for a top-level window, waits until its pending events are handled.
    dialog->Destroy();
}

void QTPreferencesDialog::OnPageChanged(wxBookCtrlEvent& event)
{
    const int shown = event.GetSelection();
    // Goes over all pages instead of tracking the previous one. With page 1 of three selected, the
    // images become 0, 3 and 4.
    if (book)
        for (size_t k = 0; k < book->GetPageCount(); ++k)
            book->SetPageImage(k, static_cast<int>(k) == shown ? static_cast<int>(2 * k + 1) : static_cast<int>(2 * k));
    event.Skip();
}

// Save runs in a fixed order: copy the picks to the store, write the file, check the result, and
// only then forget the picks and close. Without a store it returns and the dialog stays open.
void QTPreferencesDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == getSaveId())
    {
        if (!store)
            return;
        // Nothing chosen: the store stays as it is on disk, not even made when it is missing.
        if (picked.empty())
        {
            DialogEnd::endOrHide(*this, 0);
            return;
        }
        // Runs in ascending control id, so if two choices share a key, the one created later wins.
        // The setter has to match the kind of value OnChoiceSelected() put into the variant, and
        // both decide by the same flag.
        for (const auto& choice : picked)
        {
            const auto binding = choices.find(choice.first);
            if (binding == choices.end())
                continue;
            if (binding->second.isInt)
                store->setLong(binding->second.key, choice.second.GetLong());
            else
                store->setString(binding->second.key, choice.second.GetString());
        }
        store->WritePreferences();
        // Success can be asked of the ini store alone; with another kind of store the cast gives
        // null and the write counts as done.
        auto* ini = dynamic_cast<QTPreferencesIni*>(store);
        if (ini && !ini->lastWriteSucceeded())
        {
            // The choices stay on screen, and to be written, so that the user can try again.
            wxMessageBox("Cannot save the preferences!", "Error", wxOK | wxICON_ERROR, this);
            return;
        }
        picked.clear();
        // Saved: the dialog ends as the other settings windows do after their Save.
        DialogEnd::endOrHide(*this, 0);
    }
    else if (event.GetId() == getCloseId())
    {
        DialogEnd::endOrHide(*this, 0);
    }
}

void QTPreferencesDialog::OnLinkEnter(wxMouseEvent& event)
{
    if (linkTargets.count(event.GetId()))
        SetCursor(wxCursor(wxCURSOR_HAND));
    event.Skip();
}

void QTPreferencesDialog::OnLinkLeave(wxMouseEvent& event)
{
    SetCursor(wxCursor(wxCURSOR_ARROW));
    event.Skip();
}

void QTPreferencesDialog::OnLinkClick(wxMouseEvent& event)
{
    auto target = linkTargets.find(event.GetId());
    if (target != linkTargets.end())
    {
        // The arrow is restored before the modal dialog opens, since the pointer may no longer be
        // over the link, or the leave event may come late, once that dialog has taken over.
        SetCursor(wxCursor(wxCURSOR_ARROW));
        const wxString name = target->second;
        openDialog(name);
    }
    event.Skip();
}

// Keyed by control id, so picking again in the same box replaces the earlier pick. Picking the
// original value again still leaves an entry, and Save then writes the file.
void QTPreferencesDialog::OnChoiceSelected(wxCommandEvent& event)
{
    auto binding = choices.find(event.GetId());
    if (binding == choices.end() || !store)
        return;
    // Kept until Save: Close, the close box and Escape leave the store as it was.
    if (binding->second.isInt)
        picked[event.GetId()] = wxVariant(static_cast<long>(binding->second.control->GetSelection()));
    else
        picked[event.GetId()] = wxVariant(binding->second.control->GetValue());
}
