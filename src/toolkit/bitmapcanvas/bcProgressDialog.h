#pragma once

#include "toolkit/bitmapcanvas/bcParentDialog.h"

#include <wx/progdlg.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

class bcButton;
class bcLabel;
class bcProgressBar;
class wxCommandEvent;
class wxFlexGridSizer;
class wxTimerEvent;
class wxWindowDisabler;

// Style bits beside the toolkit's wxPD_* ones (which keep their values and meanings).
enum
{
    // The window gets no frame: no caption, no system menu, no close box, no resize border.
    BCPD_FRAMELESS_ON_TOP = 0x400,
    BCPD_SECOND_BAR = 0x800
};

// The progress window of long operations, drawn on its own canvas: opens at once, disables the
// other windows while it is up, and shows a message, one or two bars and, on request, the
// elapsed, remaining and estimated times. The caller's loop drives it with the update
// operations, which let pending events run and answer false once the user has cancelled. When
// the first bar reaches its maximum the dialog hides (wxPD_AUTO_HIDE) or turns modal until it
// is closed, with the close box or with Cancel.
class bcProgressDialog : public bcParentDialog
{
public:
    bcProgressDialog(const wxString& title, const wxString& message, int maximum = 100,
                     wxWindow* parent = nullptr, int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE,
                     int barWidth = 200);
    ~bcProgressDialog() override;

    using bcParentDialog::Update;
    virtual bool Update(int value, const wxString& newMessage = wxString(),
                        bool* skip = nullptr);
    virtual bool UpdateRemaining(int itemsLeft, const wxString& newMessage = wxString(),
                                 bool* skip = nullptr);
    virtual bool UpdateBoth(int value, int value2, const wxString& newMessage = wxString(),
                            bool* skip = nullptr);
    virtual bool Pulse(const wxString& newMessage = wxString(), bool* skip = nullptr);

    bool Show(bool show = true) override;
    bool EnableCloseButton(bool enable = true) override;
    bool isCloseButtonEnabled() const { return m_closeEnabled; }

    void SetRange(int maximum);
    // Only for a dialog with BCPD_SECOND_BAR.
    void SetRange2(int maximum);
    // printf formats of the bars' value texts; an empty format hides the text.
    void setValueFormat(const wxString& format);
    void setValueFormat2(const wxString& format);
    void setMessage(const wxString& message);
    void ReenableOtherWindows();
    // An application-modal dialog that let the other windows go holds them again.
    void DisableOtherWindows();

    // "h:mm:ss"; hours are not limited.
    static wxString formatTime(int milliseconds);
    void updateTimes();

    int getMaximum() const { return m_maximum; }
    int getMaximum2() const { return m_maximum2; }
    int getStyle() const { return m_style; }
    wxString getMessage() const;
    int getValue() const;
    int getValue2() const;
    bool isPulsing() const;
    // The value texts of the time rows, empty for a row the style leaves out.
    wxString getElapsedText() const;
    wxString getRemainingText() const;
    wxString getEstimatedText() const;

    // The parts on the canvas; the second bar and the buttons may be null.
    bcProgressBar* getGauge() const { return m_gauge; }
    bcProgressBar* getGauge2() const { return m_gauge2; }
    bcLabel* getMessageLabel() const { return m_msgLabel; }
    bcButton* getCancelButton() const { return m_btnAbort; }
    bcButton* getSkipButton() const { return m_btnSkip; }

    bool m_finished;
    bool m_skip;
    bool m_cancelled;

protected:
    // Milliseconds since construction; the time rows read it.
    virtual long elapsedMs() const { return m_stopWatch.Time(); }

private:
    void createContent();
    bcProgressBar* addBar(wxSizer* sizer, int flags);
    bcLabel* addTimeRow(wxFlexGridSizer* grid, const wxString& caption);
    bcButton* addButton(wxSizer* row, int id, const wxString& label);
    static void setLabelText(bcLabel* label, const wxString& text);
    // The message, the time rows and the skip answer of every update; false once cancelled.
    bool updateText(const wxString& newMessage, bool* skip);
    bool complete();
    // Lets the program run; false when this window was closed or deleted meanwhile.
    bool yieldKeepsDialog();
    // Draws the message last set and lays the window out again.
    void showMessage();
    void OnButton(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    int m_style;
    int m_maximum;
    int m_maximum2;
    wxString m_message;
    wxWindow* m_parentTop;
    bcProgressBar* m_gauge;
    bcProgressBar* m_gauge2;
    bcLabel* m_elapsed;
    bcLabel* m_estimated;
    bcLabel* m_remaining;
    bcLabel* m_msgLabel;
    bcButton* m_btnAbort;
    bcButton* m_btnSkip;
    wxStopWatch m_stopWatch;
    int m_barWidth;
    wxTimer m_timer;
    wxWindowDisabler* m_winDisabler;
    bool m_closeEnabled;
    bool m_messagePending;

    static constexpr int kSkipId = 0;
    static constexpr int kCancelId = 1;
    static constexpr int kTimerId = 2;
    static constexpr int kBarHeight = 18;
};
