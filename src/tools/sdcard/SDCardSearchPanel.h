#pragma once

#include <wx/panel.h>

class wxAnimationCtrl;
class wxBoxSizer;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxStaticText;

// "Step 1." of the SD-card overview: the search while it runs (status text and progress
// strip) and how it ended (result icon and message, and a Close button after a failure).
class SDCardSearchPanel : public wxPanel
{
public:
    static const char* const kWaitingText;

    explicit SDCardSearchPanel(wxWindow* parent);

    // 1 searching, 2 finished with the search's result; any other state is only stored.
    void setState(int state, int result);
    // Back to the look before a search; the stored state stays.
    void reset();
    // The overview's name for the same restart.
    void startSearching() { reset(); }
    int getState() const { return m_state; }

    // The message shown for a search's result.
    static wxString resultText(int result);

    wxAnimationCtrl* getAnimationCtrl() const { return m_animationCtrl; }
    wxStaticText* getStatusText() const { return m_statusText; }
    wxStaticBitmap* getResultIcon() const { return m_resultIcon; }
    wxStaticText* getResultText() const { return m_resultText; }
    bool isAnimationInLayout() const;

private:
    void addAnimation();

    wxAnimationCtrl* m_animationCtrl = nullptr;
    int m_state = 0;
    wxStaticText* m_statusText = nullptr;
    wxBoxSizer* m_resultSizer = nullptr;
    wxStaticBitmap* m_resultIcon = nullptr;
    wxStaticText* m_resultText = nullptr;
    wxStaticBoxSizer* m_box = nullptr;
};
