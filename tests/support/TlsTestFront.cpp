/*
 * Makes the certificates in a temporary folder, starts a Python forwarder with them and waits
 * until it leaves its port in a file there.
 */
#include "support/TlsTestFront.h"

#include "support/TestCertificates.h"
#include "support/TestPaths.h"

#include <wx/filename.h>

#include <chrono>
#include <thread>

TlsTestFront::TlsTestFront(int backendPort)
{
    const TestCertificates certificates(m_dir.path());
    if (!certificates.ok)
        return;
    m_caFile = certificates.caFile;
    const std::string portFile = m_dir.file("port").utf8_string();
    ChildProcess::Options serve;
    serve.args = {std::string(TestPaths::dataDir()) + "/platform/tls_front.py", certificates.certFile,
                  certificates.keyFile, portFile, std::to_string(backendPort)};
    m_forwarder = std::make_unique<ChildProcess>("/usr/bin/python3", serve);
    // Polls in 10 ms steps, 2000 at most, so for about 20 seconds; m_port stays empty when no file
    // appears.
    for (int waited = 0; waited < 20000 && !m_ready; waited += 10)
    {
        m_ready = wxFileName::FileExists(portFile);
        if (!m_ready)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (m_ready)
        m_port = TempDir::readText(portFile);
}

TlsTestFront::~TlsTestFront()
{
    // Null when the certificates failed.
    if (m_forwarder)
        m_forwarder->kill();
}
