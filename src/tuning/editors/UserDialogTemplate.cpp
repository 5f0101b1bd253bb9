/*
 * Builds a scrollable page of grid rows from a dialog description and moves values between its
 * controls, the data manager's working model and configuration files. Create loads the shared
 * icons, registers with the validator and lets buildPage add one row per field; bind records each
 * row's viewer in m_viewers. That list then drives every bulk copy, through copyInto and
 * copyOutOf. Edits pass through applyEdit, which ends in a validation, and onValidate paints
 * results onto the icons and labels that the rows stored by symbol name. The data manager and
 * focus names must be in place before Create, because rows use both while they are being built.
 */
#include "tuning/editors/UserDialogTemplate.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/UserDialog.h"
#include "formats/description/UserEditField.h"
#include "tuning/editors/ConfigletPanel.h"
#include "tuning/editors/STViewerComboBox.h"
#include "tuning/editors/STViewerComboBoxSpec.h"
#include "tuning/editors/STViewerTextCtrl.h"
#include "tuning/editors/UserDialogFrameBase.h"
#include "shell/gui/ConfigValidatorBase.h"
#include "shell/gui/checkFirmwareHeader.h"
#include "ecudata/staticdata/FirmwareConfigLoader.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/filefn.h>
#include <wx/gbsizer.h>
#include <wx/module.h>
#include <wx/msgdlg.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/valtext.h>

#include <memory>

namespace
{
constexpr int kBorder = 3;

// One set of bitmaps serves every page. A bitmap whose file was not found stays invalid, and the
// page then shows no picture in its place.
struct SharedIcons
{
    wxBitmap warning;
    wxBitmap error;
    wxBitmap arrow;
};

// The set is created on first use and later emptied in place, never replaced, so references handed
// out by warningIcon, errorIcon and focusArrow keep pointing at a live object even after the
// module's exit.
SharedIcons& sharedIcons()
{
    static SharedIcons icons;
    return icons;
}

// The shared bitmaps go with the toolkit, not after it.
class UserDialogIconsModule : public wxModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override { sharedIcons() = SharedIcons(); }

private:
    wxDECLARE_DYNAMIC_CLASS(UserDialogIconsModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(UserDialogIconsModule, wxModule);

// Loads a bitmap at most once: a valid one is kept, so later pages cost nothing. A missing file is
// skipped quietly, and the next page created tries again.
void loadIcon(wxBitmap& bitmap, const char* file)
{
    if (bitmap.IsOk())
        return;
    const wxString path = DirHelper::getDir(DirHelper::DIR_ICONS, true) + file;
    if (wxFileExists(path))
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
}

// The arrays that getSymbols returns hold symbols the caller must delete. Clearing afterwards
// leaves no dangling pointers in the array.
void releaseSymbols(SymbolArray& symbols)
{
    for (Symbol* symbol : symbols)
        delete symbol;
    symbols.clear();
}

// The working value of the first cell of every symbol the viewers show, into the image.
void copyInto(const std::vector<STDataViewerBase*>& viewers, STDataMgrBase& dataMgr, STDataModelBase& image)
{
    // Only cell (0, 0) is copied, which covers the scalar and bit-field rows. A symbol shown by
    // two viewers is simply written twice with the same value.
    for (STDataViewerBase* viewer : viewers)
    {
        SymbolArray symbols = viewer->getSymbols();
        for (Symbol* symbol : symbols)
            image.setCellValue(*symbol, 0, 0, static_cast<double>(dataMgr.getValue(*symbol, 0, 0)));
        releaseSymbols(symbols);
    }
}

// The image's first cells back through the manager, which marks them against the mirror.
void copyOutOf(const std::vector<STDataViewerBase*>& viewers, STDataMgrBase& dataMgr, STDataModelBase& image)
{
    for (STDataViewerBase* viewer : viewers)
    {
        SymbolArray symbols = viewer->getSymbols();
        for (Symbol* symbol : symbols)
            dataMgr.setValue(*symbol, 0, 0, image.getCellValue(*symbol, 0, 0));
        // The viewer is refreshed after all of its symbols are set, so it shows the new values
        // together and not a half-copied state.
        viewer->update();
        releaseSymbols(symbols);
    }
}
}

wxBEGIN_EVENT_TABLE(UserDialogTemplate, wxScrolledWindow)
    EVT_CLOSE(UserDialogTemplate::OnClose)
wxEND_EVENT_TABLE()

UserDialogTemplate::UserDialogTemplate() : StaticViewersController(nullptr, wxString())
{
}

// Builds the page at once, so markers are decided here: names given later to setFocusSymbols do
// not change rows that already exist. Code that needs those names or a data manager first uses the
// default constructor and then Create, as createInFrame does.
UserDialogTemplate::UserDialogTemplate(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols,
                                       ConfigValidatorBase* validator, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size, long style)
    : StaticViewersController(parent, dialog ? dialog->m_helpTopic : wxString())
{
    Create(parent, dialog, symbols, validator, id, pos, size, style);
}

UserDialogTemplate::~UserDialogTemplate()
{
    // Pairs with addViewer in Create. The validator is used here, so it must outlive the page.
    if (m_validator)
        m_validator->removeViewer(this);
}

const wxBitmap& UserDialogTemplate::warningIcon()
{
    return sharedIcons().warning;
}

const wxBitmap& UserDialogTemplate::errorIcon()
{
    return sharedIcons().error;
}

const wxBitmap& UserDialogTemplate::focusArrow()
{
    return sharedIcons().arrow;
}

// The order matters: icons are loaded before the rows because makeMarker reads the arrow while a
// row is built, and the sizer exists before buildPage because addItem writes to it. A null dialog
// gives an empty page with a grid and no help topic.
bool UserDialogTemplate::Create(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols,
                                ConfigValidatorBase* validator, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style)
{
    m_helpTopic = dialog ? dialog->m_helpTopic : wxString();
    m_validator = validator;
    m_parentWindow = parent;
    SharedIcons& icons = sharedIcons();
    loadIcon(icons.warning, "ul-warning-m.png");
    loadIcon(icons.error, "ul-error-m.png");
    loadIcon(icons.arrow, "green_right_arrow_m.png");
    // Registration comes before buildPage, whose last step validates the model.
    if (m_validator)
        m_validator->addViewer(this);
    wxScrolledWindow::Create(parent, id, pos, size, style, wxPanelNameStr);
    m_sizer = new wxGridBagSizer(0, 0);
    SetSizer(m_sizer);
    if (dialog)
        buildPage(dialog, symbols);
    return true;
}

// Returns null without a frame or dialog. Otherwise the page is a child window of the frame, which
// destroys it; the caller gets a pointer it does not own.
StaticViewersController* UserDialogTemplate::createInFrame(UserDialogFrameBase* frame, UserDialog* dialog,
                                                           UserDialogStepIF* dialogManager, SymbolMgr* symbols,
                                                           STDataMgrBase* dataMgr, ConfigValidatorBase* validator,
                                                           wxArrayString focusSymbols)
{
    if (!frame || !dialog)
        return nullptr;
    auto* page = new UserDialogTemplate;
    // Focus names and data manager go in before Create: makeMarker compares against the names, and
    // bind registers each viewer with the manager, only while rows are built.
    page->m_focusSymbols = focusSymbols;
    page->setDataMgr(dataMgr);
    page->Create(frame, dialog, symbols, validator, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxVSCROLL | wxTAB_TRAVERSAL);
    page->m_dialogName = dialog->m_name;
    page->setDialogManager(dialogManager);
    // Runs after Create, when all viewers are bound and can be filled.
    page->updateAll();
    if (frame->GetSizer())
        frame->GetSizer()->Add(page, 1, wxEXPAND, 0);
    page->EnableScrolling(false, true);
    page->SetScrollRate(5, 5);
    page->SetScrollbars(0, 10, 0, 100, 0, 0, false);
    return page;
}

// Each field becomes one row, chosen in this order: no symbol name gives a heading, an unknown
// symbol a red message, bit position -1 a text box, and any other bit position a combo box. Null
// fields are skipped without using up a row.
void UserDialogTemplate::buildPage(UserDialog* dialog, SymbolMgr* symbols)
{
    m_resultSymbols.clear();
    for (size_t i = 0; i < dialog->m_fields.GetCount(); ++i)
    {
        const UserEditField* field = dialog->getField(static_cast<wxUint16>(i));
        if (!field)
            continue;
        if (field->m_symbolName.empty())
        {
            addTitleRow(field->m_label);
            continue;
        }
        const Symbol* symbol = symbols ? symbols->find(field->m_symbolName) : nullptr;
        // The second symbol is optional. If it is named but not found it stays null, and the row
        // falls back to the plain combo box.
        const Symbol* valueSymbol =
            symbols && !field->m_secondSymbolName.empty() ? symbols->find(field->m_secondSymbolName) : nullptr;
        if (!symbol)
            addMissingSymbolRow(field->m_label, field->m_symbolName);
        else if (symbol->m_bitLo == -1)
        {
            m_resultSymbols.push_back(symbol->m_name);
            addScalarRow(m_dataMgr, field->m_label, *symbol, field->m_extraText);
        }
        else
        {
            // m_resultSymbols is the filter onValidate uses. A row with a second symbol is left
            // out, so validation results for its symbol do not change its icon or label.
            if (!valueSymbol)
                m_resultSymbols.push_back(symbol->m_name);
            addBitFieldRow(m_dataMgr, field->m_label, *symbol, valueSymbol, field->m_extraText);
        }
    }
    addConfigletPanel(dialog, symbols);
    // Validates once all rows exist, so every icon and label is already in its map when results
    // arrive.
    if (m_validator && m_dataMgr)
        m_validator->validateModel(m_dataMgr->getWorkingModel());
}

// Only the first "!" is removed: "!Boost" shows as a red "Boost", and "!!Boost" as a red "!Boost".
wxStaticText* UserDialogTemplate::makeLabel(const wxString& text)
{
    const bool red = text.StartsWith("!");
    auto* label = new wxStaticText(this, wxID_ANY, red ? text.Mid(1) : text);
    if (red)
        label->SetForegroundColour(wxColour(255, 0, 0));
    return label;
}

// An empty bitmap is used when the name is not pointed at, so column 0 is filled in every value
// row. The name comparison is case-sensitive.
wxStaticBitmap* UserDialogTemplate::makeMarker(const wxString& symbolName)
{
    const bool pointed = m_focusSymbols.Index(symbolName, true) != wxNOT_FOUND;
    return new wxStaticBitmap(this, wxID_ANY, pointed ? focusArrow() : wxNullBitmap);
}

// Places the window in the current row, m_row, which moves on only in closeRow. Each row method
// must therefore add all its items first and close the row exactly once.
void UserDialogTemplate::addItem(wxWindow* window, int column, int flags, int columnSpan)
{
    m_sizer->Add(window, wxGBPosition(m_row, column), wxGBSpan(1, columnSpan), wxALL | flags, kBorder);
}

void UserDialogTemplate::addStatusIcon(const wxString& symbolName, int column)
{
    auto* icon = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap);
    // The map holds one icon per symbol name, so a later row for the same symbol takes over the
    // entry.
    m_statusIcons[symbolName] = icon;
    addItem(icon, column, 0);
}

// The page's minimum follows its rows, so a fitted frame shows them all.
void UserDialogTemplate::closeRow()
{
    ++m_row;
    // Fit comes first because laying out the grid is what updates the column count tested next.
    m_sizer->Fit(this);
    // The label column can be made growable only once the grid has it.
    if (m_sizer->GetCols() > 1 && !m_sizer->IsColGrowable(1))
        m_sizer->AddGrowableCol(1, 0);
    m_sizer->SetSizeHints(this);
}

// Every value control and the configlet panel pass through here. Without a data manager the viewer
// is still listed but not registered.
void UserDialogTemplate::bind(STDataViewerBase* viewer, STDataMgrBase* dataMgr)
{
    m_viewers.push_back(viewer);
    if (dataMgr)
        dataMgr->registerViewer(viewer);
}

void UserDialogTemplate::addTitleRow(const wxString& label)
{
    wxStaticText* text = makeLabel(label);
    wxFont font = text->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
    // Spans columns 0 to 3, so a long heading does not widen the marker column.
    addItem(text, 0, wxEXPAND, 4);
    closeRow();
}

void UserDialogTemplate::addMissingSymbolRow(const wxString& label, const wxString& symbolName)
{
    addItem(new wxStaticText(this, wxID_ANY, label), 0, wxEXPAND);
    auto* message = new wxStaticText(this, wxID_ANY, "variable '" + symbolName + "' not found in the ini file!!!");
    message->SetForegroundColour(wxColour(255, 0, 0));
    addItem(message, 1, wxEXPAND);
    closeRow();
}

// Columns are marker, label, text box, units if there are any, then status icon. The icon thus
// sits in column 4 with units and in column 3 without.
void UserDialogTemplate::addScalarRow(STDataMgrBase* dataMgr, const wxString& label, const Symbol& symbol,
                                      const wxString& enableExpression)
{
    wxStaticText* text = makeLabel(label);
    // The name comes from the description: never part of a format.
    text->SetToolTip(symbol.m_name + wxString::Format(" - max : %f, min : %f", symbol.m_hi, symbol.m_lo));
    m_labels[symbol.m_name] = text;
    addItem(makeMarker(symbol.m_name), 0, 0);
    addItem(text, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);

    // Accepts numeric characters but refuses the comma, so a decimal comma cannot be typed. The
    // control keeps its own clone of the validator, so this local one may go out of scope.
    wxTextValidator validator(wxFILTER_NUMERIC | wxFILTER_EXCLUDE_LIST);
    validator.SetExcludes(wxArrayString(1, ","));
    auto* control = new STViewerTextCtrl(this, wxNewId(), wxString(), wxDefaultPosition, wxSize(60, -1),
                                         wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB, validator);
    const int digits = symbol.m_digits < 0 ? 0 : symbol.m_digits;
    // Builds a format string out of the digit count: 2 digits give "%.2f", and a negative count is
    // treated as 0 and gives "%.0f".
    control->m_format = wxString::Format("%%.%if", digits);
    control->SetName(label);
    addItem(control, 2, wxALIGN_RIGHT);

    int column = 3;
    if (!symbol.m_units.empty())
        addItem(new wxStaticText(this, wxID_ANY, symbol.m_units), column++, wxALIGN_CENTER_VERTICAL);
    addStatusIcon(symbol.m_name, column);
    closeRow();

    // Symbol and enable expression are set before bind, so the data manager never receives a
    // viewer that lacks its symbol.
    control->m_symbol = symbol;
    control->m_enableExpression = enableExpression;
    bind(control, dataMgr);
}

void UserDialogTemplate::addBitFieldRow(STDataMgrBase* dataMgr, const wxString& label, const Symbol& symbol,
                                        const Symbol* valueSymbol, const wxString& enableExpression)
{
    wxStaticText* text = makeLabel(label);
    text->SetToolTip(symbol.m_name);
    m_labels[symbol.m_name] = text;
    addItem(makeMarker(symbol.m_name), 0, 0);
    addItem(text, 1, wxEXPAND);

    wxWindow* window = nullptr;
    STDataViewerBase* viewer = nullptr;
    // The two combo classes share no variable type here, so the same object is kept twice: as a
    // window for the grid and as a viewer for bind.
    if (valueSymbol)
    {
        auto* control = new STViewerComboBoxSpec(this, symbol, *valueSymbol, enableExpression);
        window = control;
        viewer = control;
    }
    else
    {
        auto* control = new STViewerComboBox(this, symbol, enableExpression);
        window = control;
        viewer = control;
    }
    addItem(window, 2, wxALIGN_RIGHT);

    // The second symbol's units win when there is one. Units are cut to six characters and shorter
    // ones padded with spaces: "rpm" gets three, and "degrees" becomes "degree".
    wxString units = (valueSymbol ? valueSymbol->m_units : symbol.m_units).Left(6);
    int column = 3;
    if (!units.empty())
    {
        units.Pad(6 - units.length());
        addItem(new wxStaticText(this, wxID_ANY, units), column++, 0);
    }
    addStatusIcon(symbol.m_name, column);
    closeRow();
    bind(viewer, dataMgr);
}

void UserDialogTemplate::addConfigletPanel(UserDialog* dialog, SymbolMgr* symbols)
{
    const wxString configlets = DirHelper::getDir(DirHelper::DIR_CONFIGLETS, true);
    // The dialog's name becomes a folder name: it must not lead out of the configlets.
    if (configlets.empty() || !DirHelper::isSafeFolderName(dialog->m_name))
        return;
    const wxString folder = configlets + dialog->m_name + DirHelper::getSeparator();
    // A dialog without a folder of its own gets no panel, and m_configletPanel stays null.
    if (!wxDirExists(folder))
        return;
    m_configletPanel = new ConfigletPanel(this, folder, symbols);
    // The panel is bound like a row control, so its symbols take part in file loading and in
    // copyValuesTo and copyValuesFrom.
    bind(m_configletPanel, m_dataMgr);
    addItem(m_configletPanel, 0, wxEXPAND, 3);
    closeRow();
}

wxStaticBitmap* UserDialogTemplate::getStatusIcon(const wxString& symbol) const
{
    // Uses find, as the index operator would insert a null entry for an unknown name, and
    // onValidate calls methods on every entry without a null check.
    const auto found = m_statusIcons.find(symbol);
    return found == m_statusIcons.end() ? nullptr : found->second;
}

wxStaticText* UserDialogTemplate::getLabel(const wxString& symbol) const
{
    const auto found = m_labels.find(symbol);
    return found == m_labels.end() ? nullptr : found->second;
}

// The fixed tags go by plain replacement, while the opening anchor needs a pattern because its
// address varies. For example, "<b>Error</b><br>See <a href="x">page</a>" becomes "Error", a line
// break and "See page". onValidate relies on the bold tag being gone when it tests how the text
// starts.
wxString UserDialogTemplate::plainMessage(const wxString& message)
{
    wxString text = message;
    text.Replace("<br>", "\n");
    for (const char* tag : {"<b>", "</b>", "</a>", "$MENU_LINK"})
        text.Replace(tag, "");
    // Each replacement is a single pass, so four spaces become two, not one. Tabs are converted
    // after this step, and the spaces they leave are not merged.
    text.Replace("  ", " ");
    text.Replace("\t", " ");
    // Must come before the blank-line step, which would not recognise two line ends that still
    // contain carriage returns.
    text.Replace("\r\n", "\n");
    text.Replace("\n\n", "\n");
    static const wxRegEx anchor("<a href=\"[^\"]*\">", wxRE_ADVANCED);
    wxString plain = text;
    if (anchor.IsValid())
        anchor.ReplaceAll(&plain, wxString());
    plain.Trim(true);
    return plain;
}

void UserDialogTemplate::onValidate(const wxStringToStringHashMap& results)
{
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    // All marks are cleared first, since the results name only symbols that have something to
    // report; a corrected value would otherwise keep its old icon and colour.
    for (auto& entry : m_statusIcons)
        entry.second->SetBitmap(wxNullBitmap);
    for (auto& entry : m_labels)
        entry.second->SetBackgroundColour(face);
    Refresh(true);
    for (const auto& result : results)
    {
        // Results can concern symbols this page does not show, or rows left out of the filter;
        // those are passed over.
        if (m_resultSymbols.Index(result.first, true) == wxNOT_FOUND)
            continue;
        if (wxStaticBitmap* icon = getStatusIcon(result.first))
        {
            const wxString plain = plainMessage(result.second);
            if (plain.StartsWith("Error"))
                icon->SetBitmap(errorIcon());
            else if (plain.StartsWith("Warning"))
                icon->SetBitmap(warningIcon());
            // A message that starts with neither word leaves the icon blank, but the tool tip is
            // still set and the label still coloured.
            icon->SetToolTip(plain);
        }
        if (wxStaticText* label = getLabel(result.first))
            label->SetBackgroundColour(wxColour(205, 109, 13, 255));
    }
}

void UserDialogTemplate::applyEdit(STDataViewerBase* viewer)
{
    applyEdit(viewer, m_dataMgr, m_validator);
}

// The order is the rule: the control's text is stored, then committed, and only then do the other
// viewers refresh and the validator read the working model. Refreshing earlier would show the old
// value. Without a viewer or data manager nothing happens; without a validator only the last step
// is skipped.
void UserDialogTemplate::applyEdit(STDataViewerBase* viewer, STDataMgrBase* dataMgr, ConfigValidatorBase* validator)
{
    if (!viewer || !dataMgr)
        return;
    viewer->storeValues();
    viewer->commitValues();
    dataMgr->refreshViewers();
    if (validator)
        validator->validateModel(dataMgr->getWorkingModel());
}

void UserDialogTemplate::OnClose(wxCloseEvent& /*event*/)
{
    detachViewers();
}

// True means the file was taken on, not that its values were loaded; importFromFile reports
// problems itself. The extension test is case-sensitive, so "TXT" is refused.
bool UserDialogTemplate::openDroppedFile(const wxArrayString& filenames)
{
    if (filenames.size() != 1 || !wxFileExists(filenames[0]))
        return false;
    const wxString extension = filenames[0].AfterLast('.');
    if (extension != "quorcfg" && extension != "txt")
        return false;
    importFromFile(filenames[0]);
    return true;
}

void UserDialogTemplate::importFromFile(const wxString& path)
{
    wxString version;
    switch (loadValues(path, m_viewers, m_dataMgr, &version))
    {
    case LoadResult::TARGET_HEADER_MISSING:
    case LoadResult::FILE_HEADER_MISSING:
        // For either missing header, loadValues has put the version concerned into version: the
        // current firmware's or the file's.
        checkFirmwareHeader(version);
        break;
    case LoadResult::NOT_READ:
        wxMessageBox("The file " + path +
                         " was not loaded: it cannot be read, or it belongs to another device or firmware.",
                     "Import", wxOK | wxICON_WARNING, this);
        break;
    case LoadResult::LOADED:
    case LoadResult::NO_FIRMWARE:
        break;
    }
}

// Does nothing without an image or a data manager. The image is written directly, and the working
// model is only read.
void UserDialogTemplate::copyValuesTo(STDataModelBase* image)
{
    if (image && m_dataMgr)
        copyInto(m_viewers, *m_dataMgr, *image);
}

void UserDialogTemplate::copyValuesFrom(STDataModelBase* image)
{
    if (image && m_dataMgr)
        copyOutOf(m_viewers, *m_dataMgr, *image);
}

// Until the final copyOutOf only the scratch image is written, so each early return leaves the
// working model as it was. version is filled only for the two missing-header results and may be
// null.
UserDialogTemplate::LoadResult UserDialogTemplate::loadValues(const wxString& path,
                                                              const std::vector<STDataViewerBase*>& viewers,
                                                              STDataMgrBase* dataMgr, wxString* version)
{
    if (!dataMgr)
        return LoadResult::NOT_READ;
    // The cast gives null both when no object is registered and when it has another type; both
    // count as no firmware.
    auto* target = dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo"));
    if (!target)
        return LoadResult::NO_FIRMWARE;
    if (target->getHeaderFile().empty())
    {
        if (version)
            *version = target->getVersionString();
        return LoadResult::TARGET_HEADER_MISSING;
    }

    // Declared before the scratch image, which is built on it, and so destroyed after it.
    SymbolTable scratchSymbols;
    STDataModelSerial scratch(scratchSymbols, nullptr);
    // The scratch image starts from the working values: what the file lacks stays as it is.
    copyInto(viewers, *dataMgr, scratch);

    MTConfigData description;
    FirmwareConfigLoader loader;
    loader.setDestinationFwInfo(target);
    loader.setConfigData(&description);
    wxArrayString paths;
    paths.push_back(path);
    // A file that could not be read, or one of another device, would load its defaults.
    if (!loader.parse(paths))
    {
        Logger::logMessage(0, "%s in line:%d not loaded: %s", __PRETTY_FUNCTION__, __LINE__, path);
        return LoadResult::NOT_READ;
    }
    // The header can be checked only after parse has read the file, and must be checked before
    // load fills the scratch image.
    const FirmwareInfo fileInfo = loader.getFirmwareInfo();
    if (fileInfo.getHeaderFile().empty())
    {
        if (version)
            *version = fileInfo.getVersionString();
        return LoadResult::FILE_HEADER_MISSING;
    }
    loader.load(&scratch);
    // Writes back every symbol of the viewers, including those the file did not mention; these get
    // the working value they already had.
    copyOutOf(viewers, *dataMgr, scratch);
    return LoadResult::LOADED;
}
