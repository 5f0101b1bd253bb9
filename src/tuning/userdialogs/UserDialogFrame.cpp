/*
 * Fills a dialog frame with one kind of content, sizes it and shows it. User dialogs and the
 * injector matrix receive a button row from the frame, while the built-in panels bring their own
 * viewers controller and mostly share showBuiltIn. The dialog parameters have to be in
 * m_dialogParams before a builder runs, because several builders hand that member on to their
 * content. The content consists of child windows, which the destructor removes while the frame's
 * own members still exist.
 */
#include "tuning/userdialogs/UserDialogFrame.h"

#include "tuning/aim/AIMDisplayPanel.h"
#include "tuning/orbel/OrbelDemoModeSettings.h"
#include "formats/description/UserDialog.h"
#include "formats/description/UserEditField.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"
#include "tuning/ecusetup/CheckBoxMatrixViewer.h"
#include "tuning/ecusetup/IgnitionOutputPanel.h"
#include "tuning/ecusetup/OutputChannelsCfg.h"
#include "tuning/ecusetup/TriggerSettingsVisualPanel.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/editors/UserDialogTemplate.h"
#include "shell/gui/ConfigValidator.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/settings.h>
#include <wx/sizer.h>

#include <utility>
#include <vector>

namespace
{
// Refresh, Send, Burn, Close, Import, "<", ">".
constexpr int kUserDialogButtons = StaticControlPanel::BUTTON_REFRESH | StaticControlPanel::BUTTON_SEND |
                                   StaticControlPanel::BUTTON_BURN | StaticControlPanel::BUTTON_CLOSE |
                                   StaticControlPanel::BUTTON_IMPORT | StaticControlPanel::BUTTON_PREVIOUS |
                                   StaticControlPanel::BUTTON_NEXT;
// Refresh, Send, Burn, Close, "<", ">".
constexpr int kMatrixButtons = kUserDialogButtons & ~StaticControlPanel::BUTTON_IMPORT;
// Clearing the Import bit takes 128 off the mask: 3223 - 128 = 3095. A changed flag value in
// StaticControlPanel stops the build here instead of silently altering the button rows.
static_assert(kUserDialogButtons == 3223 && kMatrixButtons == 3095, "button rows of the dialogs");
}

UserDialogFrame::UserDialogFrame(wxWindow* parent, ConfigValidator* validator, UserDialogStepIF* dialogManager,
                                 DialogsLayoutManager* layoutMgr)
    : UserDialogFrameBase(parent, validator, layoutMgr), m_dialogManager(dialogManager)
{
}

UserDialogFrame::~UserDialogFrame()
{
    // Members are destroyed after this body but before the base classes. Left to the wxWindow
    // destructor, the children would outlive m_ownedMatrixDesc and m_dialogParams, which some of
    // them were given by address.
    DestroyChildren();
}

void UserDialogFrame::buildUserDialog(UserDialog* dialog, SymbolMgr* symbols, STDataMgrBase* dataMgr)
{
    StaticViewersController* controller = UserDialogTemplate::createInFrame(
        this, dialog, m_dialogManager, symbols, dataMgr, m_configValidator, m_dialogParams);
    // The button row is built around the controller, so nothing further can be set up without one.
    if (!controller)
        return;
    addControlPanel(controller, kUserDialogButtons);
    tellSendBurnInRow();
    std::vector<std::pair<wxString, wxString>> labels;
    // Pairs each symbol name with the label the user sees, in field order, so that messages about
    // Send and Burn can be told in the dialog's own words.
    for (const UserEditField& field : dialog->m_fields)
        labels.emplace_back(field.m_symbolName, field.m_label);
    setFieldLabels(symbols, std::move(labels));
    // The title is the key of the stored layout. Fitting and centring are the fallback for a
    // dialog with no layout to restore; doing them after a successful restore would undo it.
    if (!restoreLayout(dialog->m_title))
    {
        Fit();
        CentreOnScreen(wxBOTH);
    }
    showFrame(dialog->m_title);
}

void UserDialogFrame::buildInjectorOutputsDialog(CheckBoxMatrixDesc* desc, SymbolMgr* symbols, STDataMgrBase* dataMgr,
                                                 CommandRequestBase* commandTarget)
{
    // The viewer is both the content window and the controller behind the button row. It receives
    // the descriptor by pointer, so desc must be non-null and stay alive as long as the viewer
    // does.
    auto* viewer = new CheckBoxMatrixViewer(desc, dataMgr, commandTarget, symbols, this);
    GetSizer()->Add(viewer, 1, wxEXPAND, 0);
    viewer->m_dialogName = desc->m_dialogName;
    viewer->setDialogManager(m_dialogManager);
    addControlPanel(viewer, kMatrixButtons);
    tellSendBurnInRow();
    placeAndShow(desc->m_groupLabel);
    // The values are loaded last, once the frame has been placed and shown.
    viewer->updateAll();
}

void UserDialogFrame::showBuiltIn(wxWindow* content, StaticViewersController* controller, STDataMgrBase* dataMgr,
                                  const wxString& title)
{
    // Set directly, since no addControlPanel call is made on this path.
    m_stViewersCtrl = controller;
    GetSizer()->Add(content, 1, wxEXPAND, 0);
    GetSizer()->Fit(this);
    // Fit sizes the frame once, whereas SetSizeHints also makes that size the minimum, so the user
    // can't shrink the frame below its content.
    GetSizer()->SetSizeHints(this);
    // The data manager is optional at this step; with one, the viewers are refreshed before the
    // frame appears.
    if (dataMgr)
        dataMgr->refreshViewers();
    tellSendBurnInRow();
    placeAndShow(title);
}

void UserDialogFrame::buildOutputChannelsDialog(const wxString& title, STDataMgrBase* dataMgr,
                                                CommandRequestBase* commandTarget, SymbolMgr* symbolIndex)
{
    // The panel gets the address of m_dialogParams, not a copy, so the list must be filled
    // beforehand and the panel must go before the frame's members do.
    auto* panel = new OutputChannelsCfg(this, dataMgr, commandTarget, symbolIndex, &m_dialogParams, m_dialogManager);
    showBuiltIn(panel, panel->getViewersController(), dataMgr, title);
}

void UserDialogFrame::buildTriggerSettingsDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex)
{
    // This panel takes the configuration validator instead of the dialog parameters.
    auto* panel = new TriggerSettingsVisualPanel(this, dataMgr, symbolIndex, m_dialogManager, m_configValidator);
    showBuiltIn(panel, panel->getViewersController(), dataMgr, title);
}

void UserDialogFrame::buildIgnitionOutputsDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                                 CommandRequestBase* commandTarget)
{
    auto* panel = new IgnitionOutputPanel(this, dataMgr, symbolIndex, commandTarget, &m_dialogParams, m_dialogManager);
    showBuiltIn(panel, panel->getViewersController(), dataMgr, title);
}

void UserDialogFrame::buildOrbelMainDisplayDialog(const wxString& title, STDataMgrBase* dataMgr,
                                                  RTDataMgrBase* rtDataMgr, SymbolMgr* symbolIndex, SymbolMgr* symbols,
                                                  int versionMajor, int versionMinor, int versionBuild,
                                                  CommandRequestBase* commandTarget)
{
    // The three version numbers are passed through untouched; the caller has already split the
    // firmware version into its parts.
    auto* panel = new AIMDisplayPanel(this, dataMgr, rtDataMgr, symbolIndex, symbols, versionMajor, versionMinor,
                                      versionBuild, commandTarget, m_dialogManager);
    showBuiltIn(panel, panel->getViewersController(), dataMgr, title);
}

void UserDialogFrame::buildLedDisplayDemoDialog(const wxString& title, STDataMgrBase* dataMgr, SymbolMgr* symbolIndex,
                                                SymbolMgr* symbols)
{
    auto* panel = new OrbelDemoModeSettings(this, dataMgr, symbolIndex, symbols, m_dialogManager);
    // Applied to the frame itself because the panel, added below without wxEXPAND, need not cover
    // the whole client area.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    m_stViewersCtrl = panel->getViewersController();
    // Proportion 0 and no expand flag keep the panel at its own size when the frame grows;
    // showBuiltIn stretches its content instead.
    GetSizer()->Add(panel, 0, 0, 0);
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    tellSendBurnInRow();
    placeAndShow(title);
    // Here the viewers are refreshed after the frame is shown, the reverse of the order in
    // showBuiltIn.
    if (dataMgr)
        dataMgr->refreshViewers();
}
