#pragma once

#include <wx/string.h>

#include <cstddef>
#include <map>

// The update server's list of support files: the first line is the download base, "|" and the
// list's revision; every further line is a file's MD5 digest (32 hexadecimal digits), one
// separator character and the file's name relative to the program folder, "/" or "\" between
// its folders. Lines are split at "\n" only; empty ones are skipped. Only descriptions and
// settings are support files (kSupportFileKinds): a list never replaces a program, a library or
// a script of the program folder.
class SupportFileList
{
public:
    // The extensions of the files the list may name, lower case: descriptions and settings.
    static const char* const kSupportFileKinds[];
    // An installation ships a dozen support files: a list of more names is no update of them.
    static constexpr size_t kMaxFiles = 1000;

    static SupportFileList read(const wxString& reply);
    // The name's last level has one of kSupportFileKinds as its extension (in any case).
    static bool isSupportFileKind(const wxString& name);

    // A name that joins under a folder and stays inside it: relative, no "." or ".." level,
    // no empty level, no drive or stream colon and no control character.
    static bool isSafeName(const wxString& name);
    // Whether the text is 32 hexadecimal digits, in either case.
    static bool isDigest(const wxString& text);
    // The name's path below the folder (which ends in a separator), with the platform's
    // separator between levels; empty when the name is not safe, not a support file's kind, or
    // the path would leave it.
    static wxString localPath(const wxString& folder, const wxString& name);
    // The base, "/" and the name, every blank written "%20".
    static wxString sourceUrl(const wxString& base, const wxString& name);

    // Without one trailing "/".
    wxString downloadBase;
    // Trimmed at both ends; empty when the first line has no "|".
    wxString revision;
    // Name to digest in lower case; a name listed twice keeps its last digest.
    std::map<wxString, wxString> digests;
    // Lines left out: too short, no digest, a name that is not safe or not a support file.
    int dropped = 0;
    // The files the list names, also past kMaxFiles (a name repeated there counts again);
    // digests holds at most kMaxFiles of them.
    size_t named = 0;
    bool isTooLong() const { return named > kMaxFiles; }
};
