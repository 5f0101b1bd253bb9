#pragma once

#include <wx/string.h>

#include <string>

// A certificate authority made for one test, and a server certificate for 127.0.0.1 and
// localhost signed by it, as PEM files in the given directory. A client trusts the server only
// when told to trust caFile.
class TestCertificates
{
public:
    explicit TestCertificates(const wxString& directory);

    // False when the openssl tool failed.
    bool ok = false;
    std::string caFile;
    std::string certFile;
    std::string keyFile;
};
