#include "ecu/eculink/ProtocolBase.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
// A parser that overrides only what every parser must.
class BareParser : public ProtocolBase
{
public:
    int parse(const uint8_t*, int) override { return 0; }
    int tx(uint8_t*, int*) override { return 0; }
    int getState() const override { return 0; }
};
}

TEST(ProtocolBaseTest, ParserWithoutItsOwnModeOrSetStateAnswersNone)
{
    BareParser parser;
    ProtocolBase& base = parser;
    EXPECT_EQ(base.getDeviceMode(), -1);
    base.requestSetState();
    base.idle();
    EXPECT_FALSE(base.isSetStateDone());
    EXPECT_EQ(base.getErrorCount(), 0);
    EXPECT_EQ(base.getPendingCount(), 0);
}
