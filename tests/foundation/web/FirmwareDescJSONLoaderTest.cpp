#include "foundation/web/FirmwareDescJSONLoader.h"

#include "foundation/web/FirmwaresAndPatchesDescs.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{
struct Counts
{
    size_t firmwares;
    size_t matfactors;
    size_t coolants;
};

struct TextRow
{
    const char* name;
    const char* text;
    Counts loaded;
};

void PrintTo(const TextRow& row, std::ostream* out)
{
    *out << row.name;
}

Counts countsOf(const FirmwaresAndPatchesDescs& descs)
{
    return {descs.firmwares.size(), descs.matfactors.size(), descs.coolants.size()};
}

class LoaderText : public ::testing::TestWithParam<TextRow>
{
};

const char* const kFull = R"({"firmwares":[{"version":"1.1.55","my_make.16x14":true},{"version":"1.1.50"}],
  "matfactors":["mat_1k_2k_Celsius.mat","bad.mat"],"coolants":["clt_2k49_2k49.clt"]})";
}

TEST_P(LoaderText, LoadsWhatTheArraysOffer)
{
    const TextRow& row = GetParam();
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(wxString::FromUTF8(row.text), descs);
    const Counts loaded = countsOf(descs);
    EXPECT_EQ(loaded.firmwares, row.loaded.firmwares);
    EXPECT_EQ(loaded.matfactors, row.loaded.matfactors);
    EXPECT_EQ(loaded.coolants, row.loaded.coolants);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LoaderText,
    ::testing::Values(
        TextRow{"Full", kFull, {2, 1, 1}},
        TextRow{"Empty", "", {0, 0, 0}},
        TextRow{"NotJson", "firmwares: 1.1.55", {0, 0, 0}},
        // Broken JSON loads nothing, not whatever part a lenient reader could guess.
        TextRow{"Unclosed", R"({"firmwares":[{"version":"1.1.55"}],"matfactors":["mat_1k_2k.mat"])", {0, 0, 0}},
        TextRow{"NoFirmwaresButBothLists", R"({"matfactors":["mat_1k_2k.mat"],"coolants":["clt_1k_2k.clt"]})",
                {0, 0, 0}},
        TextRow{"FirmwaresNotAnArray", R"({"firmwares":{"version":"1.1.55"},"coolants":["clt_1k_2k.clt"]})",
                {0, 0, 0}},
        TextRow{"RootAnArray", R"([{"firmwares":[{"version":"1.1.55"}]}])", {0, 0, 0}},
        TextRow{"NoMatfactorsLeavesCoolantsUnread", R"({"firmwares":[{"version":"1.1.55"}],"coolants":["c_1_2"]})",
                {1, 0, 0}},
        TextRow{"MatfactorsNotAnArray", R"({"firmwares":[{}],"matfactors":"m_1_2","coolants":["c_1_2"]})", {1, 0, 0}},
        TextRow{"NoCoolants", R"({"firmwares":[{}],"matfactors":["m_1_2"]})", {1, 1, 0}},
        TextRow{"CommentsAllowed", "{/* offer */ \"firmwares\":[{\"version\":\"1.1.55\"}] // end\n}", {1, 0, 0}},
        TextRow{"EmptyArrays", R"({"firmwares":[],"matfactors":[],"coolants":[]})", {0, 0, 0}}),
    [](const ::testing::TestParamInfo<TextRow>& info) { return std::string(info.param.name); });

TEST(FirmwareDescJSONLoaderTest, FirmwareEntriesKeepOrderVersionTextAndTableFlag)
{
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(R"({"firmwares":[{"version":"1.1.55","my_make.16x14":true},
        {"my_make.16x14":false},{"version":150,"my_make.16x14":1},"not an object",{"version":null}]})",
                                 descs);
    ASSERT_EQ(descs.firmwares.size(), 5u);
    const std::vector<std::pair<const char*, bool>> expected = {
        {"1.1.55", true}, {"null", false}, {"150", false}, {"null", false}, {"null", false}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(descs.firmwares[i].dev, "k5") << i;
        EXPECT_EQ(descs.firmwares[i].version, expected[i].first) << i;
        EXPECT_EQ(descs.firmwares[i].hasTable16x14, expected[i].second) << i;
    }
}

TEST(FirmwareDescJSONLoaderTest, PatchListsKeepUsableNamesAsGiven)
{
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(R"({"firmwares":[{"version":"1.1.55"}],
        "matfactors":["mat_1k_2k_Celsius.mat","a_b","ptc1_abcd1k_2k2.mat",7],
        "coolants":["clt_2k49_2k49.clt","a.b_c_d"]})",
                                 descs);
    ASSERT_EQ(descs.matfactors.size(), 2u);
    EXPECT_EQ(descs.matfactors[0]->m_fileName, "mat_1k_2k_Celsius.mat");
    EXPECT_TRUE(descs.matfactors[0]->m_celsius);
    EXPECT_EQ(descs.matfactors[1]->m_fileName, "ptc1_abcd1k_2k2.mat");
    EXPECT_EQ(descs.matfactors[1]->m_type, "PTC");
    ASSERT_EQ(descs.coolants.size(), 1u);
    EXPECT_EQ(descs.coolants[0]->m_fileName, "clt_2k49_2k49.clt");
}

TEST(FirmwareDescJSONLoaderTest, LoadingTwiceAppends)
{
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(kFull, descs);
    FirmwareDescJSONLoader::load(kFull, descs);
    const Counts loaded = countsOf(descs);
    EXPECT_EQ(loaded.firmwares, 4u);
    EXPECT_EQ(loaded.matfactors, 2u);
    EXPECT_EQ(loaded.coolants, 2u);
    EXPECT_EQ(descs.firmwares[2].version, "1.1.55") << "the second load after the first";
}

TEST(FirmwareDescJSONLoaderTest, LogsEachFirmwareAndEachPatchName)
{
    LogCapture log;
    FirmwaresAndPatchesDescs descs;
    FirmwareDescJSONLoader::load(kFull, descs);
    EXPECT_EQ(log.countContaining("dev: k5version: 1.1.55hasTable16x14: 1"), 1u);
    EXPECT_EQ(log.countContaining("dev: k5version: 1.1.50hasTable16x14: 0"), 1u);
    EXPECT_EQ(log.countContaining("static void FirmwareDescJSONLoader::load(const wxString&, FirmwaresAndPatchesDescs&) "
                                  "in line:"),
              5u);
    EXPECT_EQ(log.countContaining("bad.mat"), 1u) << "an unusable name is logged too";
}

TEST(FirmwareDescJSONLoaderTest, CharacterWithoutUtf8FormIsReplacedNotFatal)
{
    FirmwaresAndPatchesDescs descs;
    wxString text = "{\"firmwares\":[{\"version\":\"1.1.";
    text += wxUniChar(0x110000);
    text += "\"}]}";
    FirmwareDescJSONLoader::load(text, descs);
    ASSERT_EQ(descs.firmwares.size(), 1u);
    EXPECT_EQ(descs.firmwares[0].version, wxString("1.1.") + wxUniChar(0xFFFD));
}
