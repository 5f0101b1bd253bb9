#include "StaticDataTestSupport.h"

#include "foundation/config/SymbolMgr.h"
#include "ecudata/staticdata/STDataModelSerial.h"
#include "ecudata/staticdata/UserDataLoader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class UserDataLoaderTest : public ::testing::Test
{
protected:
    UserDataLoaderTest() : model(symbols.getSymbols(), nullptr)
    {
        symbols.addSymbol(Symbol::newArray("curve", 4, 1, 5, 100));
        symbols.addSymbol(Symbol::newArray("100%d%s", 2, 1, 5, 200));
        auto* scalar = new Symbol;
        scalar->setDefinition("scalar", wxString(), true, 5, 300);
        symbols.addSymbol(scalar);
    }

    uint8_t at(int offset) { return model.getRawData(5, offset); }

    LogCapture log;
    SymbolMgr symbols;
    STDataModelSerial model;
};
}

TEST_F(UserDataLoaderTest, ValuesAreHexBytesWrittenFromTheArrayOffset)
{
    UserDataLoader::loadToModel({{"curve", "  1FF   a  GG 0123456789"}}, symbols, model);
    EXPECT_EQ(at(100), 0xFF);
    EXPECT_EQ(at(101), 0x0A);
    EXPECT_EQ(at(102), 0x00);
    // Only the first 8 characters count: 0x01234567.
    EXPECT_EQ(at(103), 0x67);
    EXPECT_TRUE(log.lines().empty());
    // Written as edits: the zero byte was already there, so it stays unmarked.
    EXPECT_TRUE(model.isOffsetChanged(5, 100));
    EXPECT_FALSE(model.isOffsetChanged(5, 102));
}

TEST_F(UserDataLoaderTest, TooManyValuesWriteTheCapacityAndLogOnce)
{
    UserDataLoader::loadToModel({{"100%d%s", "1 2 3 4"}}, symbols, model);
    EXPECT_EQ(at(200), 1);
    EXPECT_EQ(at(201), 2);
    EXPECT_EQ(at(202), 0);
    EXPECT_EQ(log.countContaining(
                  "-----UserDataLoader::loadToModel() - 100%d%s user data size mismatch ( symbol: 2, user: 4 )"),
              1u);
}

TEST_F(UserDataLoaderTest, ScalarsAndUnknownNamesAreSkippedSilently)
{
    UserDataLoader::loadToModel({{"scalar", "12"}, {"missing", "34"}}, symbols, model);
    EXPECT_EQ(at(300), 0);
    EXPECT_EQ(model.countChangedBytes(), 0);
    EXPECT_TRUE(log.lines().empty());
}
