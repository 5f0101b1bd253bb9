#pragma once

#include <wx/string.h>

#include <functional>

// What the program could not write: folders of the writable tree that take no file, store and
// settings files that cannot be created or written, the program log. A full disk or a
// read-only tree makes every one of them fail at once; the user hears of it in one notice
// that names the folder, not in one message per file. Any thread may note; the teller runs
// on the GUI thread.
class WriteTroubleNotice
{
public:
    using Teller = std::function<void(const wxString& text)>;

    // Forgets everything noted and told; a new layout of the directories starts from here.
    static void reset();

    // The folder does not take a file; error is the system's error number.
    static void noteFolder(const wxString& folder, int error);
    // A file that could not be created or written; the reason is already in words.
    static void noteFile(const wxString& path, const wxString& reason);
    // The program log's file cannot be written: its lines are lost.
    static void noteLogLost(const wxString& path, const wxString& reason);

    // The notice's text for what was noted and not told yet, and marks it told; "" when there
    // is nothing new.
    static wxString takeText();
    // From now on what is noted is told through the teller (on the GUI thread, a moment
    // later); what is pending is told at once. An empty teller only collects again.
    static void setTeller(Teller teller);

    // A system error number in words: "No space left on device" and the like.
    static wxString describe(int error);

private:
    WriteTroubleNotice() = delete;
    static void noted();
};
