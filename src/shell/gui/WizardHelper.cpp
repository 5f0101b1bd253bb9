#include "shell/gui/WizardHelper.h"

#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "toolkit/drawing/wxAgg2.h"
#include "shell/gui/BoldText.h"
#include "shell/gui/WizardProgressBar.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/wizard.h>

#include <memory>

void WizardHelper::closeAsCancel(wxWizard& wizard, wxCloseEvent& event)
{
    auto* cancel = wxDynamicCast(wizard.FindWindow(wxID_CANCEL), wxButton);
    if (event.CanVeto() && cancel && !cancel->IsEnabled())
    {
        event.Veto();
        return;
    }
    if (wxWizardPage* page = wizard.GetCurrentPage())
    {
        wxWizardEvent cancelling(wxEVT_WIZARD_CANCEL, wizard.GetId(), false, page);
        cancelling.SetEventObject(&wizard);
        page->GetEventHandler()->ProcessEvent(cancelling);
        if (!cancelling.IsAllowed() && event.CanVeto())
        {
            event.Veto();
            return;
        }
    }
    if (wizard.IsModal())
        wizard.EndModal(wxID_CANCEL);
    else
    {
        wizard.SetReturnCode(wxID_CANCEL);
        wizard.Hide();
    }
}

wxBitmap WizardHelper::loadPageIcon(const wxString& name)
{
    return loadPng(DirHelper::getDir(DirHelper::DIR_ICONS, true) + name);
}

wxBitmap WizardHelper::loadPng(const wxString& path)
{
    wxBitmap bitmap;
    if (wxFileExists(path))
    {
        wxLogNull quiet;
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return bitmap;
}

void WizardHelper::addProgressFoot(wxWindow* page, wxSizer* sizer, bcProgressBar*& progressBar,
                                   wxStaticText*& hintText)
{
    progressBar = WizardProgressBar::add(page, sizer, 5);
    sizer->AddStretchSpacer(1);
    hintText = new wxStaticText(page, wxID_ANY, wxString());
    hintText->Hide();
    sizer->Add(hintText, 0, wxEXPAND | wxALL, 3);
    page->SetSizerAndFit(sizer);
}

wxWindow* WizardHelper::wizardButton(const wxWindow* page, int id)
{
    return page->GetParent() ? page->GetParent()->FindWindow(id) : nullptr;
}

void WizardHelper::enableButton(const wxWindow* page, int id, bool enable)
{
    if (wxWindow* button = wizardButton(page, id))
        button->Enable(enable);
}

void WizardHelper::copyToClipboard(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return;
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

void WizardHelper::setBold(wxStaticText* text)
{
    wxFont font = text->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    text->SetFont(font);
}

wxString WizardHelper::bannerTitleFontPath()
{
    return DirHelper::getDir(DirHelper::DIR_FONTS, true) + "HFutura2.ttf";
}

wxBitmap WizardHelper::drawBannerTitle(const wxBitmap& banner, const wxString& title,
                                       std::initializer_list<std::pair<wxPoint, wxColour>> passes)
{
    if (!banner.IsOk())
        return banner;
    wxAgg2 context(banner);
    if (!context.isValid())
        return banner;
    context.setFont(bannerTitleFontPath(), 26, 0.5, 0);
    for (const auto& pass : passes)
    {
        context.setPenColour(pass.second);
        context.drawTextGetRect(title, pass.first.x, pass.first.y, 270);
    }
    std::unique_ptr<wxBitmap> drawn(context.getBitmap(wxDefaultRect));
    return drawn ? *drawn : banner;
}

wxStaticText* WizardHelper::addPageTitle(wxWindow* page, wxSizer* sizer, const wxString& text)
{
    return addBoldTitle(page, sizer, wxID_ANY, text, 12, 10);
}

wxStaticText* WizardHelper::addStatusTitle(wxWindow* page, wxSizer* sizer, int id, const wxString& text)
{
    return addBoldTitle(page, sizer, id, text, 14, 5);
}

wxStaticText* WizardHelper::addBoldTitle(wxWindow* page, wxSizer* sizer, int id, const wxString& text, int pointSize,
                                         int gap)
{
    wxStaticText* title = BoldText::create(page, text, pointSize, id);
    sizer->Add(title, 0, wxEXPAND | wxALL, 3);
    sizer->Add(gap, gap, 0, 0);
    return title;
}

wxString WizardHelper::askWebCacheFile(wxWindow* page)
{
    wxFileDialog dialog(page, wxFileSelectorPromptStr, DirHelper::getDir(DirHelper::DIR_WEBCACHE), wxString(),
                        "Any files (*.*)|*.*", wxFD_OPEN);
    return FileDialogPath::ask(dialog);
}
