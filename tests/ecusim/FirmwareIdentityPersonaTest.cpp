#include "ecusim/FirmwareIdentityPersona.h"

#include <gtest/gtest.h>

#include <string>

// The K5 announces its menu as it enters it. From inside the menu, the trigger log's restart
// and the link check get no "Man mode" in front of the frames or the answer they wait for.
TEST(FirmwareIdentityPersonaTest, TheEcuAnswersManOnlyAsItEntersItsMenu)
{
    const struct
    {
        int mode;
        std::string command;
        std::string answer;
    } rows[] = {
        {EcuSimulator::MODE_MEGATUNE, "Man", "Man mode"},
        {EcuSimulator::MODE_MAN, "Manmde40", ""},
        {EcuSimulator::MODE_MAN, "Manmxc", ""},
        {EcuSimulator::MODE_MAN, "mdv", "2026-12-19 09:42"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.command + " in mode " + std::to_string(row.mode));
        EcuSimulator ecu;
        ecu.setMode(row.mode);
        FirmwareIdentityPersona::ecu().install(ecu);
        ecu.receive(EcuSimulator::Bytes(row.command.begin(), row.command.end()));
        const EcuSimulator::Bytes out = ecu.takeOutput();
        EXPECT_EQ(std::string(out.begin(), out.end()), row.answer);
    }
}
