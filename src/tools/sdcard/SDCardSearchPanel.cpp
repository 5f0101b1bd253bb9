#include "tools/sdcard/SDCardSearchPanel.h"

#include "ecu/cardclients/SDCardEvent.h"
#include "foundation/common/DirHelper.h"
#include "tools/sdcard/SDCardDialog.h"

#include <wx/animate.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

const char* const SDCardSearchPanel::kWaitingText =
    "Searching files, please wait!\nIf the progress bar is not shown in a minute,\nclose this dialog and try again!";

namespace
{
const wxSize kSearchStripSize(400, 20);

// A missing picture leaves its control blank instead of raising the toolkit's error box.
wxBitmap searchPanelIcon(const wxString& path)
{
    wxBitmap bitmap;
    if (wxFileExists(path))
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    return bitmap;
}
}

SDCardSearchPanel::SDCardSearchPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    m_box = new wxStaticBoxSizer(wxVERTICAL, this, "Step 1.");

    m_statusText = new wxStaticText(this, wxID_ANY, kWaitingText);
    wxFont bold = m_statusText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_statusText->SetFont(bold);
    m_box->Add(m_statusText, 0, wxALL, 5);

    wxAnimation animation;
    const wxString gif = DirHelper::getDir(DirHelper::DIR_GRAPHICS, true) + "progress.gif";
    if (wxFileExists(gif))
        animation.LoadFile(gif, wxANIMATION_TYPE_GIF);

    wxImage blank(kSearchStripSize.x, kSearchStripSize.y);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    blank.SetRGB(wxRect(kSearchStripSize), face.Red(), face.Green(), face.Blue());

    m_animationCtrl = new wxAnimationCtrl(this, wxID_ANY, animation, wxDefaultPosition, kSearchStripSize, wxBORDER_NONE);
    m_animationCtrl->SetInactiveBitmap(wxBitmap(blank));
    addAnimation();

    SetSizer(m_box);
    m_box->Fit(this);
    m_box->SetSizeHints(this);
}

void SDCardSearchPanel::addAnimation()
{
    // Expanded across the box, which centres it as well (the toolkit refuses both flags).
    m_box->Add(m_animationCtrl, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
}

bool SDCardSearchPanel::isAnimationInLayout() const
{
    return m_box->GetItem(m_animationCtrl) != nullptr;
}

wxString SDCardSearchPanel::resultText(int result)
{
    switch (result)
    {
    case kSdListFound:
        return "Done, please select logs from below";
    case kSdListEmpty:
        return "Card seems to be empty";
    case kSdListNotQuor:
        return "Card does not contain valid QUOR data";
    default:
        return "Unknown error";
    }
}

void SDCardSearchPanel::setState(int state, int result)
{
    m_state = state;
    if (state == 1)
    {
        m_statusText->SetLabel("Searching...");
        m_animationCtrl->Play();
        return;
    }
    if (state != 2)
        return;

    m_animationCtrl->Stop();
    m_box->Detach(m_animationCtrl);
    m_box->Layout();

    m_resultSizer = new wxBoxSizer(wxHORIZONTAL);
    const wxString icon = wxString("ul-") + (result == 0 ? "ok" : "stop") + "-m.png";
    m_resultIcon = new wxStaticBitmap(this, wxID_ANY, searchPanelIcon(DirHelper::getDir(DirHelper::DIR_ICONS, true) + icon));
    m_resultSizer->Add(m_resultIcon, 0, wxALL, 5);
    if (result == 0)
        Hide();
    m_resultText = new wxStaticText(this, wxID_ANY, resultText(result), wxDefaultPosition, wxSize(300, 30));
    m_resultSizer->Add(m_resultText, 0, wxEXPAND | wxALL, 5);
    m_box->Add(m_resultSizer, 0, wxEXPAND | wxALL, 5);

    if (result != 0)
    {
        auto* close = new wxButton(this, wxID_ANY, "Close");
        // The click belongs to the overview that hosts the panel.
        if (auto* dialog = dynamic_cast<SDCardDialog*>(GetParent()))
            close->Bind(wxEVT_BUTTON, &SDCardDialog::onCloseButton, dialog);
        m_box->Add(close, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    }
    m_box->Fit(this);
    m_box->SetSizeHints(this);
}

void SDCardSearchPanel::reset()
{
    if (m_resultText)
    {
        m_resultText->Hide();
        m_resultText->Destroy();
        m_resultText = nullptr;
    }
    if (m_resultIcon)
    {
        m_resultIcon->Hide();
        m_resultIcon->Destroy();
        m_resultIcon = nullptr;
    }
    if (m_resultSizer)
    {
        m_box->Detach(m_resultSizer);
        delete m_resultSizer;
        m_resultSizer = nullptr;
        m_box->Layout();
    }
    m_statusText->SetLabel(kWaitingText);
    // A reset before any finished search, or a second one, finds the strip in place already.
    if (!isAnimationInLayout())
        addAnimation();
    m_box->Fit(this);
    m_box->SetSizeHints(this);
}
