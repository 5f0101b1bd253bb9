#pragma once

#include <wx/string.h>

#include <atomic>
#include <cstddef>

// MD5 digests as 32 lower-case hexadecimal digits, through OpenSSL's libcrypto, opened at the
// first digest.
class Md5Digest
{
public:
    static wxString ofBytes(const void* data, size_t size);
    // The file's digest; empty when the file cannot be read or another thread raises the flag
    // before the end.
    static wxString ofFile(const wxString& path, const std::atomic<bool>* abort = nullptr);
    // Why no digest can be made at all (the library cannot be opened); empty when they can.
    static wxString unavailableReason();

private:
    Md5Digest() = delete;
};
