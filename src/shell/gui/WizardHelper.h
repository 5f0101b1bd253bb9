#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <initializer_list>
#include <utility>

class bcProgressBar;
class wxCloseEvent;
class wxSizer;
class wxStaticText;
class wxWindow;
class wxWizard;

// What the upgrade wizards and their pages share.
class WizardHelper
{
public:
    // A window manager may close a caption-only wizard anyway: that is the Cancel button,
    // refused while a page keeps Cancel disabled or vetoes the cancel.
    static void closeAsCancel(wxWizard& wizard, wxCloseEvent& event);
    // The PNG of that name in the icons directory, quietly; an empty bitmap when there is none.
    static wxBitmap loadPageIcon(const wxString& name);
    // The PNG at path, quietly; an empty bitmap when there is none.
    static wxBitmap loadPng(const wxString& path);

    // The font the wizards' banners are titled in.
    static wxString bannerTitleFontPath();
    // The banner with its title drawn on it, once a pass (where the text starts, in what
    // colour), later passes over earlier ones; the banner as it was when it cannot be drawn on.
    static wxBitmap drawBannerTitle(const wxBitmap& banner, const wxString& title,
                                    std::initializer_list<std::pair<wxPoint, wxColour>> passes);

    // The bold heading at the top of a progress page, and the space under it.
    static wxStaticText* addPageTitle(wxWindow* page, wxSizer* sizer, const wxString& text);
    // The bold status line at the top of a boot-loader page, with its id, and the space under it.
    static wxStaticText* addStatusTitle(wxWindow* page, wxSizer* sizer, int id, const wxString& text);
    // The foot of a progress page: the bar under the steps, then at the bottom a hint kept
    // hidden until there is something to say; sizes the page to its sizer.
    static void addProgressFoot(wxWindow* page, wxSizer* sizer, bcProgressBar*& progressBar,
                                wxStaticText*& hintText);
    // One of the wizard's own buttons (wxID_FORWARD, wxID_CANCEL ...) seen from its page.
    static wxWindow* wizardButton(const wxWindow* page, int id);
    // Enables or disables that button; nothing while the page has no wizard.
    static void enableButton(const wxWindow* page, int id, bool enable);
    // The file picked from the web cache for a manual download; empty when none was.
    static wxString askWebCacheFile(wxWindow* page);
    // Puts text on the clipboard; nothing when the clipboard cannot be opened.
    static void copyToClipboard(const wxString& text);
    static void setBold(wxStaticText* text);

private:
    static wxStaticText* addBoldTitle(wxWindow* page, wxSizer* sizer, int id, const wxString& text, int pointSize,
                                      int gap);
};
