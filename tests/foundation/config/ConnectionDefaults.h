#pragma once


#include <gtest/gtest.h>

// The connection settings a settings file without them loads: a serial link on COM2 at
// 19200, the card at 115200, no TCP address, a TCP time-out of 200 ms (not 0, with which no
// answer ever comes in time); the same in every record that has them.
template <class Config> void expectConnectionDefaults(const Config& config)
{
    EXPECT_EQ(config.mode, "SERIAL");
    EXPECT_EQ(config.port, "COM2");
    EXPECT_EQ(config.timeout, 10);
    EXPECT_EQ(config.rtErrorCount, 3);
    EXPECT_EQ(config.interWriteDelay, 0);
    EXPECT_EQ(config.preferredBaudrate, 19200);
    EXPECT_EQ(config.serialBaudrate, 19200);
    EXPECT_EQ(config.firmwareUploadBaudrate, 19200);
    EXPECT_EQ(config.sdCardBaudrate, 115200);
    EXPECT_EQ(config.ip, "");
    EXPECT_EQ(config.tcpTimeout, 200);
}
