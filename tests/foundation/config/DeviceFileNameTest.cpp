#include "foundation/config/DeviceFileName.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(DeviceFileNameTest, NamesWithControlCharactersOrSeparatorsAreRefusedAndLogged)
{
    struct Row
    {
        wxString name;
        bool kept;
    };
    const Row rows[] = {
        {"K5-000123.quorlog", true},
        {"config_1.2.3 beta.quorcfg", true},
        {"K5-00\n0123.quorlog", false},
        {"K5-000123\r.msq", false},
        {"config_1.2\t.quorcfg", false},
        {wxString("K5-\x01") + "0123.msq", false},
        {"K5-0123\x7f.msq", false},
        {"../K5-0123.msq", false},
        {"K5\\0123.msq", false},
    };
    for (const Row& row : rows)
    {
        LogCapture log;
        const wxString result = DeviceFileName::checked(row.name);
        EXPECT_EQ(result, row.kept ? row.name : wxString()) << row.name;
        EXPECT_EQ(log.countContaining("Refused a file name made from device data"), row.kept ? 0u : 1u) << row.name;
        // The reason is one readable line, whatever the device sent.
        for (const LogCapture::Line& line : log.lines())
            for (wxUniChar c : line.text)
                EXPECT_FALSE(c.GetValue() < 0x20 || c.GetValue() == 0x7f) << row.name;
    }
}
