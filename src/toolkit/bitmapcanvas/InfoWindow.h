#pragma once

#include <wx/colour.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <list>
#include <utility>

enum
{
    INFO_WINDOW_FADE = 1,
    INFO_WINDOW_SLIDE = 2,
    INFO_WINDOW_ERROR = 0x20,
    INFO_WINDOW_WARNING = 0x40,
    INFO_WINDOW_INFORMATION = 0x80,
    // What callers pass: one kind with both animations.
    INFO_WINDOW_ERROR_NOTICE = INFO_WINDOW_ERROR | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE,
    INFO_WINDOW_WARNING_NOTICE = INFO_WINDOW_WARNING | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE,
    INFO_WINDOW_INFORMATION_NOTICE = INFO_WINDOW_INFORMATION | INFO_WINDOW_FADE | INFO_WINDOW_SLIDE
};

// A self-closing notification at the bottom right of the screen: fades in and slides up,
// holds, then leaves and deletes itself. Only showInfo creates one.
class InfoWindow : public wxFrame
{
public:
    enum Kind
    {
        KIND_ERROR = 0,
        KIND_WARNING = 1,
        KIND_INFORMATION = 2
    };
    enum State
    {
        STATE_WAITING = 0,
        STATE_APPEARING = 1,
        STATE_HOLDING = 2,
        STATE_DISAPPEARING = 3
    };

    // One window per message text and kind while it exists; delay (ms, at least 1) runs
    // from creation to the first animation step.
    static void showInfo(wxWindow* parent, const wxString& title, const wxString& message, int flags, int holdTime,
                         int delay);
    static Kind kindOf(int flags);
    // The window that shows this text in this kind, or null.
    static InfoWindow* findOpen(const wxString& message, int flags);

    ~InfoWindow() override;

    // One animation step; the timer calls it.
    void step();
    void OnTimer(wxTimerEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnMouseClick(wxMouseEvent& event);

    int getState() const { return m_state; }
    int getOpacity() const { return m_opacity; }
    // What was last handed to SetTransparent; without a compositor nothing shows it.
    int getAppliedOpacity() const { return m_appliedOpacity; }
    int getX() const { return m_x; }
    int getCurrentY() const { return m_currentY; }
    int getTargetY() const { return m_targetY; }
    const wxRect& getArea() const { return m_area; }
    int getSlot() const { return m_slot; }
    int getRow() const { return m_row; }
    int getSlideOutStep() const { return m_slideOutStep; }
    // Destroy was asked for; the toolkit deletes the window when it next idles.
    bool isClosing() const { return m_closing; }
    bool isFading() const { return m_fade; }
    bool isSliding() const { return m_slide; }
    Kind getKind() const { return m_kind; }
    const wxColour& getTitleBackground() const { return m_titleBackground; }
    const wxColour& getMessageColour() const { return m_messageColour; }
    wxWindow* getTitleText() const { return m_titleText; }
    wxWindow* getMessageText() const { return m_messageText; }
    // The message as it was given; the shown text may carry the line breaks of its wrapping.
    const wxString& getMessage() const { return m_message; }
    wxTimer& getTimer() { return m_timer; }

private:
    InfoWindow(wxWindow* parent, const wxString& title, const wxString& message, int flags, int holdTime,
               int delay);
    void applyOpacity();
    // The construction's steps: the title and message in their sizer, the two icons over
    // the title band, and the window's place among the others.
    void layoutTexts(wxWindow* parent, const wxString& title, const wxString& message, const wxSize& titleSize);
    void addIcons(const wxString& iconPath, const wxString& logoPath);
    void takeSlot();

    struct Slot
    {
        int row;
        int slot;
        int height;
    };
    static std::list<std::pair<Kind, wxString>>& registry();
    static std::list<Slot>& stacking();
    static constexpr int kMessageBorder = 12;
    static constexpr int kMessageWidth = 600;

    int m_fadePeriod = 50;
    int m_opacity = 0;
    int m_appliedOpacity = -1;
    bool m_closing = false;
    bool m_fade = false;
    bool m_slide = false;
    wxTimer m_timer;
    wxColour m_titleBackground;
    wxColour m_messageBackground;
    wxColour m_messageColour;
    // Where notices stand: the work area of the parent's display.
    wxRect m_area;
    int m_x = 0;
    int m_currentY = 0;
    int m_targetY = 0;
    int m_slot = 0;
    int m_row = 0;
    int m_state = STATE_WAITING;
    int m_holdTime = 0;
    int m_slideOutStep = 2;
    Kind m_kind = KIND_INFORMATION;
    std::list<std::pair<Kind, wxString>>::iterator m_registryEntry;
    wxWindow* m_titleText = nullptr;
    wxWindow* m_messageText = nullptr;
    wxString m_message;
};
