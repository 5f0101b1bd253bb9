#pragma once

#include "tuning/editors/StaticViewersController.h"
#include "shell/gui/ConfigValidatorViewerBase.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/scrolwin.h>

#include <vector>

class ConfigValidatorBase;
class ConfigletPanel;
class STDataMgrBase;
class STDataModelBase;
class STDataViewerBase;
class Symbol;
class SymbolMgr;
class UserDialog;
class UserDialogFrameBase;
class UserDialogStepIF;
class wxGridBagSizer;
class wxStaticBitmap;
class wxStaticText;

WX_DECLARE_STRING_HASH_MAP(wxStaticBitmap*, UserDialogStatusIcons);
WX_DECLARE_STRING_HASH_MAP(wxStaticText*, UserDialogLabels);

// The page of a dialog that the firmware description defines: one grid row per field, with
// the pointer marker, the label, a value control bound to the configuration image, the units
// and the validation status; headings for fields without a symbol, a red row for a symbol
// the description lacks, and the dialog's configlet panel when its folder exists. It can
// take its values from a dropped or chosen configuration file.
class UserDialogTemplate : public wxScrolledWindow,
                           public StaticViewersController,
                           public ConfigValidatorViewerBase
{
public:
    // What loading a file came to; the page tells the user about the failures.
    enum class LoadResult
    {
        LOADED,
        NO_FIRMWARE,
        TARGET_HEADER_MISSING,
        FILE_HEADER_MISSING,
        NOT_READ
    };

    UserDialogTemplate();
    UserDialogTemplate(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols, ConfigValidatorBase* validator,
                       wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~UserDialogTemplate() override;

    // The data manager and the names to point at are set before.
    bool Create(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols, ConfigValidatorBase* validator,
                wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Builds the page in the frame, adds it to the frame's sizer and returns its controller.
    static StaticViewersController* createInFrame(UserDialogFrameBase* frame, UserDialog* dialog,
                                                  UserDialogStepIF* dialogManager, SymbolMgr* symbols,
                                                  STDataMgrBase* dataMgr, ConfigValidatorBase* validator,
                                                  wxArrayString focusSymbols);

    void onValidate(const wxStringToStringHashMap& results) override;
    // One existing file: a .quorcfg or .txt is loaded. Anything else is refused.
    bool openDroppedFile(const wxArrayString& filenames) override;
    void importFromFile(const wxString& path) override;
    void copyValuesTo(STDataModelBase* image);
    void copyValuesFrom(STDataModelBase* image);

    // The file's values of the viewers' symbols into the working model, through a scratch
    // image that starts from the working values. Shows nothing; the version concerned by a
    // missing header goes to version.
    static LoadResult loadValues(const wxString& path, const std::vector<STDataViewerBase*>& viewers,
                                 STDataMgrBase* dataMgr, wxString* version = nullptr);

    // A value control's edit: store, commit, refresh every viewer, validate the working model.
    void applyEdit(STDataViewerBase* viewer);
    static void applyEdit(STDataViewerBase* viewer, STDataMgrBase* dataMgr, ConfigValidatorBase* validator);

    // A validation message as plain text for a tool tip.
    static wxString plainMessage(const wxString& message);

    void setFocusSymbols(const wxArrayString& names) { m_focusSymbols = names; }
    ConfigValidatorBase* getValidator() const { return m_validator; }
    wxGridBagSizer* getGrid() const { return m_sizer; }
    const wxArrayString& getResultSymbols() const { return m_resultSymbols; }
    wxStaticBitmap* getStatusIcon(const wxString& symbol) const;
    wxStaticText* getLabel(const wxString& symbol) const;
    // Null unless the dialog has a configlet folder.
    ConfigletPanel* getConfigletPanel() const { return m_configletPanel; }

    static const wxBitmap& warningIcon();
    static const wxBitmap& errorIcon();
    static const wxBitmap& focusArrow();

private:
    void OnClose(wxCloseEvent& event);

    void buildPage(UserDialog* dialog, SymbolMgr* symbols);
    void addTitleRow(const wxString& label);
    void addMissingSymbolRow(const wxString& label, const wxString& symbolName);
    void addScalarRow(STDataMgrBase* dataMgr, const wxString& label, const Symbol& symbol,
                      const wxString& enableExpression);
    void addBitFieldRow(STDataMgrBase* dataMgr, const wxString& label, const Symbol& symbol,
                        const Symbol* valueSymbol, const wxString& enableExpression);
    void addConfigletPanel(UserDialog* dialog, SymbolMgr* symbols);

    // A "!" in front makes the label red.
    wxStaticText* makeLabel(const wxString& text);
    wxStaticBitmap* makeMarker(const wxString& symbolName);
    void addStatusIcon(const wxString& symbolName, int column);
    void addItem(wxWindow* window, int column, int flags, int columnSpan = 1);
    void closeRow();
    void bind(STDataViewerBase* viewer, STDataMgrBase* dataMgr);

    wxGridBagSizer* m_sizer = nullptr;
    wxArrayString m_resultSymbols;
    ConfigValidatorBase* m_validator = nullptr;
    UserDialogStatusIcons m_statusIcons;
    UserDialogLabels m_labels;
    wxArrayString m_focusSymbols;
    int m_row = 0;
    ConfigletPanel* m_configletPanel = nullptr;

    wxDECLARE_EVENT_TABLE();
};
