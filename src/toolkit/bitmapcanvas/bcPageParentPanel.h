#pragma once

#include "toolkit/bitmapcanvas/bcParentPanel.h"

#include <cstdint>

// One page of a paged dialog. Every show and hide is announced to the page itself as a
// queued page event, so the owner's handlers run after the change has happened.
class bcPageParentPanel : public bcParentPanel
{
public:
    bcPageParentPanel(wxWindow* parent, int pageIndex, wxWindowID id = wxID_ANY,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
    ~bcPageParentPanel() override;

    // Posts the show event whether showing or hiding.
    bool Show(bool show = true) override;
    // The show event (from Show(false)), then the hide event.
    virtual void hidePage();

    // Both belong to the owner; bit 1 of the flags marks a page that navigation skips.
    int32_t m_pageIndex;
    uint32_t m_pageFlags;
};
