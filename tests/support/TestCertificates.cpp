/*
 * Makes a throwaway authority and a server certificate by running openssl three times: a
 * self-signed authority, a key with its signing request, then the signature. Each run needs the
 * files of the ones before, so the chain stops at the first failure and ok stays false.
 */
#include "support/TestCertificates.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <wx/filename.h>

#include <chrono>
#include <vector>

namespace
{
bool runOpenssl(const std::vector<std::string>& args)
{
    ChildProcess::Options options;
    options.args = args;
    ChildProcess child("/usr/bin/openssl", options);
    int status = -1;
    // A wait that does not succeed within 60 seconds counts as failure, just as a nonzero exit
    // status does.
    return child.wait(std::chrono::seconds(60), status) && status == 0;
}
}

TestCertificates::TestCertificates(const wxString& directory)
{
    auto file = [&directory](const char* name) {
        return wxFileName(directory, name).GetFullPath().utf8_string();
    };
    const std::string caKey = file("ca.key");
    const std::string request = file("server.csr");
    const std::string ext = file("server.ext");
    caFile = file("ca.pem");
    certFile = file("server.pem");
    keyFile = file("server.key");
    // Written before the signing run, which reads it through -extfile to put both server names in
    // the certificate.
    TempDir::writeText(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Elliptic-curve keys: made at once, where RSA keys take a while on a loaded machine.
    ok = runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                     caKey, "-out", caFile, "-days", "1", "-subj", "/CN=TuneBench test CA"}) &&
         runOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", keyFile,
                     "-out", request, "-subj", "/CN=127.0.0.1"}) &&
         runOpenssl({"x509", "-req", "-in", request, "-CA", caFile, "-CAkey", caKey, "-CAcreateserial", "-out",
                     certFile, "-days", "1", "-extfile", ext});
}
