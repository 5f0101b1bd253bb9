/*
 * Shows the ECU's communication lock as a check box and writes it back on Ok. The constructor
 * builds the controls, then fills them from two sources: the password status for the serial and
 * the lock value held by the data manager. The status picks the message and decides whether the
 * box can be changed; the lock value decides whether it is ticked. Ok looks the symbol up again
 * and writes only when the box is enabled, so the box's enabled state carries the password check
 * from opening to Ok.
 */
#include "tools/ecuconnect/PasswordProtectionDialog.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/config/DevicePassword.h"
#include "foundation/config/Symbol.h"
#include "foundation/config/SymbolMgr.h"
#include "shell/gui/DialogEnd.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrFacade.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <cmath>

// Fresh ids from the toolkit, since updateState and OnButton find these two controls again by id
// and no pointers to them are kept.
const int PasswordProtectionDialog::ID_STATUS_LABEL = wxNewId();
const int PasswordProtectionDialog::ID_LOCK_CHECKBOX = wxNewId();

namespace
{
// The value written for a ticked box and the one isLockValue compares with are the same constant,
// so a lock set here reads back as set.
const double kLockOn = 222.0;
const double kLockOff = 0.0;
}

PasswordProtectionDialog::PasswordProtectionDialog(wxWindow* parent, STDataMgrBase* dataMgr, SymbolMgr* symbols,
                                                   const wxString& serial)
    : wxDialog(parent, wxID_ANY, "Password Protecion Dialog"), m_dataMgr(dataMgr), m_symbols(symbols), m_serial(serial)
{
    // The controls must exist first: updateState uses what FindWindow returns without a null test.
    createControls();
    updateState();
    Bind(wxEVT_BUTTON, &PasswordProtectionDialog::OnButton, this, ID_OK_BUTTON);
    Bind(wxEVT_BUTTON, &PasswordProtectionDialog::OnButton, this, ID_CANCEL_BUTTON);
    // The buttons do not carry the toolkit's cancel id, so the close box and Escape would find
    // nothing to press: both cancel here.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { cancel(); });
    // The hook sees a key before the focused control does. Skip passes every key but Escape on;
    // without it Tab and the space bar would stop working in the dialog.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            cancel();
        else
            event.Skip();
    });
}

// Shared by the close box and Escape. It hands on wxID_CANCEL, while the Cancel button goes
// through OnButton and ends with 16, so callers do best to test for ID_OK_BUTTON.
void PasswordProtectionDialog::cancel()
{
    DialogEnd::endOrHide(*this, wxID_CANCEL);
}

PasswordProtectionDialog::~PasswordProtectionDialog() = default;

bool PasswordProtectionDialog::isLockValue(double value)
{
    // 222.0 and 222.9 both cut to 222 and count as locked; 221.99 cuts to 221 and does not. NaN
    // and infinities are ruled out first.
    return std::isfinite(value) && std::trunc(value) == kLockOn;
}

void PasswordProtectionDialog::createControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Serial Number: " + m_serial), 0, wxALL, 4);
    sizer->Add(new wxStaticText(this, wxID_ANY,
                                "Password file location: " + DirHelper::getDir(DirHelper::DIR_CONFIG, true) +
                                    "password.txt"),
               0, wxALL, 4);
    // Created empty; updateState supplies the text and colour.
    sizer->Add(new wxStaticText(this, ID_STATUS_LABEL, wxString()), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 4);
    sizer->Add(new wxCheckBox(this, ID_LOCK_CHECKBOX, "Enable Password Protection"), 0, wxALL, 8);
    sizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0,
               wxEXPAND | wxALL, 5);
    auto* restart = new wxStaticText(this, wxID_ANY, "Restart ECU after change this setting!");
    restart->SetForegroundColour(*wxRED);
    sizer->Add(restart, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);
    // Full width, buttons at the right end.
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer(1);
    buttons->Add(new wxButton(this, ID_OK_BUTTON, "Ok"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CANCEL_BUTTON, "Cancel"), 0, wxALL, 5);
    sizer->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    sizer->Fit(this);
    sizer->SetSizeHints(this);
}

void PasswordProtectionDialog::updateState()
{
    // The status only: the password never enters this dialog.
    const int32_t status = lookupDevicePassword(m_serial);
    // Null when there is no symbol manager; the test below then leaves the box disabled and
    // unticked.
    Symbol* symbol = m_symbols ? m_symbols->find(m_lockSymbol) : nullptr;
    bool locked = false;
    bool valid = false;
    if (symbol && m_dataMgr)
    {
        const double value = static_cast<double>(m_dataMgr->getValue(*symbol, 0, 0));
        Logger::logMessage(0, "symbolValue: %f", value);
        locked = isLockValue(value);
        // Set only in this branch: an accepted password alone does not enable the box, the lock
        // value must be reachable too.
        valid = status == DEVICE_PASSWORD_VALID;
    }
    auto* box = static_cast<wxCheckBox*>(FindWindow(ID_LOCK_CHECKBOX));
    // OnButton reads this state back as its permission to write.
    box->Enable(valid);
    box->SetValue(locked);

    auto* label = static_cast<wxStaticText*>(FindWindow(ID_STATUS_LABEL));
    switch (status)
    {
    case DEVICE_PASSWORD_NO_FILE:
        label->SetLabel("Password File not found!");
        label->SetForegroundColour(*wxRED);
        break;
    case DEVICE_PASSWORD_NO_KEY:
        label->SetLabel("Password not found for this serial: " + m_serial + "!");
        label->SetForegroundColour(*wxRED);
        break;
    case DEVICE_PASSWORD_VALID:
        label->SetLabel("Password Accepted!");
        label->SetForegroundColour(wxColour(0, 128, 0));
        break;
    // Any status other than the three above is shown as an invalid password.
    default:
        label->SetLabel("Invalid Password!");
        label->SetForegroundColour(*wxRED);
        break;
    }
    // The label was empty when the dialog was first sized, so the window is fitted again around
    // the new text.
    GetSizer()->Fit(this);
}

// Serves both buttons. Cancel skips the write and goes straight to EndModal, which requires that
// the dialog was opened with ShowModal.
void PasswordProtectionDialog::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == ID_OK_BUTTON)
    {
        auto* box = static_cast<wxCheckBox*>(FindWindow(ID_LOCK_CHECKBOX));
        Symbol* symbol = m_symbols ? m_symbols->find(m_lockSymbol) : nullptr;
        // With a disabled box, a missing symbol or no data manager, Ok just closes and nothing is
        // written.
        if (box->IsEnabled() && symbol && m_dataMgr)
        {
            // The order matters: the new value has to be in the cell before it is committed, and
            // committed before the burn.
            m_dataMgr->setValue(*symbol, 0, 0, box->GetValue() ? kLockOn : kLockOff);
            m_dataMgr->commitCell(*symbol, 0, 0);
            m_dataMgr->burn();
            // The cast gives null for any other kind of data manager, which then gets no refresh.
            if (auto* facade = dynamic_cast<STDataMgrFacade*>(m_dataMgr))
                facade->postRefresh();
        }
    }
    EndModal(event.GetId());
}
