#pragma once

// Told, on the exchange driver's worker thread, that the configuration text came in whole.
class ConfigDownloadListener
{
public:
    virtual ~ConfigDownloadListener() = default;
    virtual void OnConfigDownloaded() = 0;
};
