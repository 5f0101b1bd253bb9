/*
 * Covers SerialConfig as a value: its empty state, its copies, and the device path it derives from
 * a port name.
 */
#include "ecu/eculink/SerialConfig.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SerialConfigTest, DefaultSettingsAreEmpty)
{
    // wxWidgets creates the object from its class name, which works only while the class stays
    // registered under that name. The caller owns the result.
    std::unique_ptr<wxObject> object(wxCreateDynamicObject("SerialConfig"));
    auto* config = dynamic_cast<SerialConfig*>(object.get());
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->getPortName().empty());
    EXPECT_EQ(config->getDevicePath(), nullptr);
    EXPECT_EQ(config->getBaudRate(), 0);
}

TEST(SerialConfigTest, CopyHasItsOwnPathAndEveryField)
{
    auto source = std::make_unique<SerialConfig>();
    source->setPortName("/dev/ttyUSB0");
    source->setBaudRate(115200);
    source->m_enabled = true;

    SerialConfig copy(*source);
    SerialConfig assigned;
    assigned = *source;
    const char* sourcePath = source->getDevicePath();
    // The source is gone before the copies are read, so a path shared with it would dangle. The
    // saved pointer serves only to compare addresses.
    source.reset();

    for (const SerialConfig* c : {&copy, &assigned})
    {
        EXPECT_EQ(c->getPortName(), "/dev/ttyUSB0");
        ASSERT_NE(c->getDevicePath(), nullptr);
        EXPECT_NE(c->getDevicePath(), sourcePath);
        EXPECT_STREQ(c->getDevicePath(), "/dev/ttyUSB0");
        EXPECT_EQ(c->getBaudRate(), 115200);
        EXPECT_TRUE(c->m_enabled);
    }
    EXPECT_EQ(copy.getBaudRateString(), "115200");
}

TEST(SerialConfigTest, NameStaysAsGivenAndStandsForItsDevice)
{
    const struct
    {
        const char* name;
        // COMn stands for ttyS(n-1), so COM10 gives /dev/ttyS9. Null marks a name that stands for
        // no serial device.
        const char* path;
    } rows[] = {
        {"COM1", "/dev/ttyS0"},   {"COM9", "/dev/ttyS8"},     {"COM10", "/dev/ttyS9"},
        {"com25", "/dev/ttyS24"}, {"\\\\.\\COM3", "/dev/ttyS2"}, {"/dev/ttyACM0", "/dev/ttyACM0"},
        {"ttyUSB0", "/dev/ttyUSB0"}, {"/etc/passwd", nullptr},   {"printer", nullptr},
    };
    // One object takes all the names in turn, so a rejected name must also clear the path left by
    // the row before.
    SerialConfig config;
    for (const auto& row : rows)
    {
        config.setPortName(row.name);
        EXPECT_EQ(config.getPortName(), row.name);
        if (row.path)
            EXPECT_STREQ(config.getDevicePath(), row.path) << row.name;
        else
            EXPECT_EQ(config.getDevicePath(), nullptr) << row.name;
    }
}
