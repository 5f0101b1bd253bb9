/*
 * Follows the process-wide ECU and GPS ports of SerialHelper from the first request to a send.
 * Each port is created from the settings when first asked for, and later calls return the same
 * object.
 */
#include "ecu/eculink/SerialHelper.h"
#include "ecu/eculink/SerialPortHandler.h"
#include "ecu/eculink/SerialPortHandlerCTB.h"
#include "ecu/eculink/SerialPortHandlerSFile.h"

#include "support/LogCapture.h"
#include "support/PtyPair.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

// The ports live as long as the process, so the whole story is one test.
TEST(SerialHelperTest, ProcessWidePortsComeFromTheSettingsOnceAndStay)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    SettingsDir settings;
    // Must be written before the first getter call. The ECU port reads the root entries, which
    // stand ahead of the first group header, and the GPS port reads [gps].
    SettingsDir::writeFile(0, "port=" + pty.path() + "\nbaudrate=38400\nenabled=1\n[gps]\nport=COM7\nbaudrate=4800\n");

    LogCapture log;
    CommunicationBase* ecu = SerialHelper::getECUComm();
    ASSERT_NE(ecu, nullptr);
    EXPECT_TRUE(log.contains("SerialHelper::getECUComm() START 10"));
    EXPECT_TRUE(log.contains("SerialHelper::getECUComm() START 70"));
    EXPECT_NE(dynamic_cast<SerialPortHandlerSFile*>(ecu), nullptr);
    EXPECT_EQ(dynamic_cast<SerialPortHandlerCTB*>(ecu), nullptr);
    EXPECT_EQ(ecu->getPortName(), pty.path());
    EXPECT_EQ(ecu->getBaudRate(), 38400);
    EXPECT_FALSE(ecu->isOpen());

    EXPECT_EQ(SerialHelper::getECUComm(), ecu);
    // The first call decided the kind.
    EXPECT_EQ(SerialHelper::getECUCommCTB(), ecu);
    EXPECT_TRUE(log.contains("SerialHelper::getECUCommCTB() START 10"));

    CommunicationBase* gps = SerialHelper::getGPSComm();
    ASSERT_NE(gps, nullptr);
    EXPECT_NE(gps, ecu);
    EXPECT_NE(dynamic_cast<SerialPortHandler*>(gps), nullptr);
    EXPECT_EQ(gps->getPortName(), "COM7");
    EXPECT_EQ(gps->getBaudRate(), 4800);
    EXPECT_EQ(SerialHelper::getGPSComm(), gps);

    // The port was still closed after creation; this send opens the line.
    EXPECT_EQ(ecu->sendCString("Smxc."), 5);
    EXPECT_EQ(pty.receive(5), (PtyPair::Bytes{'S', 'm', 'x', 'c', '.'}));
    EXPECT_EQ(pty.lineBaudRate(), 38400);
    // The port object outlives the pseudo-terminal, so the line is closed here.
    ecu->close();
}
