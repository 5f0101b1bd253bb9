#pragma once

// The program's version; the log banner and the system-information record show it.
namespace QuorVersion
{
constexpr const char* kProductName = "QuorTune";
constexpr unsigned kMajor = 0;
constexpr unsigned kMinor = 20;
constexpr unsigned kBuild = 46;
constexpr const char* kYear = "2011";
constexpr const char* kMonth = "05";
constexpr const char* kDay = "27";
// The maker's web site, as the welcome page links it, and the name it shows for it.
constexpr const char* kSiteAddress = "https://www.quortune.com/";
constexpr const char* kSiteDomain = "www.quortune.com";
}
