#include "support/TlsTestFront.h"

#include "support/TestPaths.h"

#include <wx/filename.h>

#include <chrono>
#include <thread>
#include <vector>

namespace
{
bool runOpenssl(const std::vector<std::string>& args)
{
    ChildProcess::Options options;
    options.args = args;
    ChildProcess child("/usr/bin/openssl", options);
    int status = -1;
    return child.wait(std::chrono::seconds(60), status) && status == 0;
}
}

TlsTestFront::TlsTestFront(int backendPort)
{
    auto file = [this](const char* name) { return m_dir.file(name).utf8_string(); };
    const std::string ca = file("ca.pem");
    const std::string caKey = file("ca.key");
    const std::string key = file("server.key");
    const std::string request = file("server.csr");
    const std::string cert = file("server.pem");
    const std::string ext = file("server.ext");
    TempDir::writeText(ext, "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    // Elliptic-curve keys: made in milliseconds where RSA takes a while on a loaded machine.
    m_ready = runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                          "-keyout", caKey, "-out", ca, "-days", "1", "-subj", "/CN=TuneBench test CA"}) &&
              runOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                          key, "-out", request, "-subj", "/CN=127.0.0.1"}) &&
              runOpenssl({"x509", "-req", "-in", request, "-CA", ca, "-CAkey", caKey, "-CAcreateserial", "-out", cert,
                          "-days", "1", "-extfile", ext});
    if (!m_ready)
        return;
    m_caFile = ca;
    const std::string portFile = file("port");
    ChildProcess::Options serve;
    serve.args = {std::string(TB_TEST_DATA_DIR) + "/platform/tls_front.py", cert, key, portFile,
                  std::to_string(backendPort)};
    m_forwarder = std::make_unique<ChildProcess>("/usr/bin/python3", serve);
    m_ready = false;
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
    if (m_forwarder)
        m_forwarder->kill();
}
