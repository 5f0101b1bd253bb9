#pragma once

#include "foundation/config/ConfigFile.h"
#include "foundation/web/ServerAddressPolicy.h"

// The loopback test servers speak plain http, which the program takes from its own servers
// only when the settings allow a test server.
inline void allowHttpTestServer()
{
    getConfigFile(0)->write(ServerAddressPolicy::kAllowHttpTestServerKey, true);
}

// The same setting as a line of the "[webservice]" group of a settings file written whole.
constexpr const char* kAllowHttpTestServerLine = "allow_http_test_server=1\n";
