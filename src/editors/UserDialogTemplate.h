#pragma once

#include "editors/StaticViewersController.h"

#include <wx/arrstr.h>
#include <wx/scrolwin.h>

class ConfigValidator;
class ConfigletPanel;
class STDataMgrBase;
class SymbolMgr;
class UserDialog;
class UserDialogFrame;
class UserDialogStepIF;
class wxGridBagSizer;

// The content of a dialog that the firmware description defines: its title text and one row
// per field, label left and value right, in a scrolled grid whose second column grows. So far
// the value boxes only show the fields; they are not bound to the configuration yet. A dialog
// with a configlet folder gets the "Defaults" box in the row after its fields.
class UserDialogTemplate : public wxScrolledWindow, public StaticViewersController
{
public:
    // Builds the template for the dialog in the frame, adds it to the frame's sizer and
    // returns its controller.
    static StaticViewersController* createInFrame(UserDialogFrame* frame, UserDialog* dialog,
                                                  UserDialogStepIF* dialogManager, SymbolMgr* symbols,
                                                  STDataMgrBase* dataMgr, ConfigValidator* validator,
                                                  wxArrayString parameters);

    UserDialogTemplate(wxWindow* parent, UserDialog* dialog, SymbolMgr* symbols, ConfigValidator* validator,
                       const wxArrayString& parameters);

    wxGridBagSizer* getGrid() const { return m_grid; }
    const wxArrayString& getParameters() const { return m_parameters; }
    // Null unless the dialog has a configlet folder.
    ConfigletPanel* getConfigletPanel() const { return m_configletPanel; }

private:
    void createControls();

    UserDialog* m_dialog;
    SymbolMgr* m_symbols;
    ConfigValidator* m_validator;
    wxArrayString m_parameters;
    wxGridBagSizer* m_grid = nullptr;
    ConfigletPanel* m_configletPanel = nullptr;
};
