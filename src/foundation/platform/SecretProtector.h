#pragma once

#include <wx/string.h>

// Keeps a short secret (a proxy password) out of the settings files as clear text: AES-256-GCM
// with a random key of its own in a separate file that only the owner may read (0600). The
// stored form is "aesgcm1:" followed by base64 of nonce, cipher text and tag.
class SecretProtector
{
public:
    enum Result
    {
        OK = 0,
        // The key file is missing, unreadable, of the wrong size or open to others.
        NO_KEY = 1,
        // The stored form is damaged or was made with another key.
        BAD_DATA = 2,
        // libcrypto cannot be opened: unavailableReason() says so.
        NO_LIBRARY = 3
    };

    static bool isProtected(const wxString& stored);
    // Makes the key file on first use. Empty text on failure.
    static wxString protect(const wxString& secret, const wxString& keyFile);
    // The secret of a stored form; the output is cleared unless the result is OK.
    static Result unprotect(const wxString& stored, const wxString& keyFile, wxString& secret);
    // Why no secret can be protected or read at all (the library cannot be opened); empty when
    // they can.
    static wxString unavailableReason();
    // Moves a valid key to a place that has none: written there exclusively (0600, never
    // through a link), then removed from its old place. False otherwise; the old file then
    // stays where it is.
    static bool moveKey(const wxString& from, const wxString& to);

private:
    SecretProtector() = delete;
};
