#pragma once

#include "toolkit/bitmapcanvas/bcProgressDialog.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/weakref.h>

#include <chrono>
#include <string>

class InputEvent;

// Saves a downloaded configuration text: the caller's header, then every line of the type-140
// packets followed by LF, with a progress window counting the lines. The file is written
// whole when the end packet (type 143) comes, through the safe save, so a failed or cut
// download never leaves a half file or an old configuration with a new one behind it.
// A download that grows past kMaxBytes without its end fails: what was collected is dropped
// and getFailure says why, for the owner to end the download.
// GUI thread only.
class ConfigSaver2 : public wxEvtHandler
{
public:
    // The sample K5's configuration is about 2 KB and no line is longer than 255 bytes: this is
    // far above any real one, and only a link that never sends the end gets here.
    static constexpr size_t kMaxBytes = 8 * 1024 * 1024;

    ConfigSaver2();
    ~ConfigSaver2() override;

    ConfigSaver2(const ConfigSaver2&) = delete;
    ConfigSaver2& operator=(const ConfigSaver2&) = delete;

    // Starts a file at the path; false (and nothing shown) when no file can be written there.
    bool open(const wxString& path, const wxString& header);
    // Connected by the owner to the controller's InputEvents; always skips the event.
    void onInputEvent(InputEvent& event);
    // Drops what has been collected; the file is left as it was.
    void close();
    // Deletes the file only when this saver wrote it; a file it never wrote is the user's.
    bool removeFile();

    bool isOpen() const { return m_open; }
    const wxString& getPath() const { return m_path; }
    const wxString& getHeader() const { return m_header; }
    int getLineCount() const { return m_lineCount; }
    bcProgressDialog* getProgressDialog() const { return m_progressDialog.get(); }
    // Empty unless the download since the last open failed here.
    const wxString& getFailure() const { return m_failure; }

private:
    void save();
    void fail(const wxString& reason);
    void destroyDialog();

    // Empty once the window is gone, also when something else closed it.
    wxWeakRef<bcProgressDialog> m_progressDialog;
    wxString m_path;
    wxString m_header;
    int m_lineCount;
    std::chrono::steady_clock::time_point m_lastPulse;
    bool m_open;
    // The file's bytes so far.
    std::string m_content;
    // The path this saver last wrote, for removeFile.
    wxString m_writtenPath;
    wxString m_failure;
};
