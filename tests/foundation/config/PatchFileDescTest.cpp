/*
 * Checks how a sensor's type, reference values and unit are read out of a patch file's name, and
 * when two descriptions count as the same sensor. One table drives parseName, which fills an
 * existing record from a bare name, and a second drives fromFileName, which builds a record or
 * gives none from a name with its extension. The remaining tests cover what a refused name leaves
 * behind, reading a real file from disk, and comparing a search key with the description made from
 * a file name.
 */
#include "foundation/config/PatchFileDesc.h"

#include "foundation/common/DirHelper.h"

#include "support/SettingsDir.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
const wxString C = PatchFileDesc::celsiusText();
const wxString F = PatchFileDesc::fahrenheitText();

// One parseName case. When parsed is false, the remaining fields are not compared.
struct NameRow
{
    const char* name;
    bool parsed;
    const char* type;
    const char* rRef;
    const char* aRef;
    bool celsius;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameRow. Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const NameRow& row, std::ostream* out)
{
    *out << '"' << row.name << '"';
}

class PatchFileDescName : public ::testing::TestWithParam<NameRow>
{
};
}

TEST_P(PatchFileDescName, ReadsSensorFromName)
{
    const NameRow row = GetParam();
    PatchFileDesc desc;
    ASSERT_EQ(desc.parseName(row.name), row.parsed) << row.name;
    if (!row.parsed)
    {
        EXPECT_TRUE(desc.m_type.empty() && desc.m_rRef.empty() && desc.m_aRef.empty());
        return;
    }
    EXPECT_EQ(desc.m_type, row.type);
    EXPECT_EQ(desc.m_rRef, row.rRef);
    EXPECT_EQ(desc.m_aRef, row.aRef);
    EXPECT_EQ(desc.m_celsius, row.celsius);
    EXPECT_EQ(desc.getUnitText(), row.celsius ? C : F);
}

// The parts are split at "_". "airptcfactor_abcd1k5_2k7" has "ptc" in its first part, so it is
// PTC: the four characters "abcd" are dropped to give the aRef "1k5", and "2k7" becomes the rRef,
// the reverse of the NTC order. A middle part as short as "ab" leaves aRef empty. "PTC" in
// capitals does not count, and "Celsius" counts only with this spelling and as the last part.
INSTANTIATE_TEST_SUITE_P(
    Names, PatchFileDescName,
    ::testing::Values(NameRow{"cltfactor_2k2_1k_Celsius", true, "NTC", "2k2", "1k", true},
                      NameRow{"cltfactor_2k2_1k", true, "NTC", "2k2", "1k", false},
                      NameRow{"cltfactor_2k2_1k_Celsius_x", true, "NTC", "2k2", "1k", false},
                      NameRow{"cltfactor_2k2_1k_celsius", true, "NTC", "2k2", "1k", false},
                      NameRow{"airptcfactor_abcd1k5_2k7", true, "PTC", "2k7", "1k5", false},
                      NameRow{"ptcfactor_ab_2k7_Celsius", true, "PTC", "2k7", "", true},
                      NameRow{"PTCfactor_2k2_1k", true, "NTC", "2k2", "1k", false},
                      NameRow{"cltfactor__", true, "NTC", "", "", false},
                      NameRow{"cltfactor_2k2", false, "", "", "", false},
                      NameRow{"cltfactor", false, "", "", "", false},
                      NameRow{"", false, "", "", "", false}));

TEST(PatchFileDescTest, RefusedNameKeepsTheRecord)
{
    PatchFileDesc desc;
    ASSERT_TRUE(desc.parseName("cltfactor_2k2_1k_Celsius"));
    // Two parts are too few. The refusal must come before any field is written, so "2k2" from the
    // first name is still there.
    EXPECT_FALSE(desc.parseName("cltfactor_3k"));
    EXPECT_EQ(desc.m_rRef, "2k2");
    // Celsius stays set when a later name does not say it.
    ASSERT_TRUE(desc.parseName("cltfactor_4k_5k"));
    EXPECT_TRUE(desc.m_celsius);
}

// Neither "cltfactor" nor "other" contains "ptc", so both names give NTC and the two records start
// equal. Path and extension take no part in the comparison; the unit does, and so does the letter
// case of a reference value.
TEST(PatchFileDescTest, EqualityIsTheSensorNotTheFile)
{
    PatchFileDesc a;
    PatchFileDesc b;
    ASSERT_TRUE(a.parseName("cltfactor_2k2_1k_Celsius"));
    ASSERT_TRUE(b.parseName("other_2k2_1k_Celsius"));
    a.m_path = "coolantfactor/a.clt";
    b.m_extension = "air";
    EXPECT_TRUE(a == b);
    b.m_celsius = false;
    EXPECT_FALSE(a == b);
    b.m_celsius = true;
    b.m_rRef = "2K2";
    EXPECT_FALSE(a == b);
}

TEST(PatchFileDescTest, InitFromFileNeedsAnExistingWellNamedFile)
{
    SettingsDir tree;
    const wxString folder = DirHelper::getDir(DirHelper::DIR_PROGRAM, true);
    TempDir::writeText(folder + "cltfactor_2k2_1k_Celsius.clt", "x");
    TempDir::writeText(folder + "cltfactor_2k2.clt", "x");

    PatchFileDesc desc;
    ASSERT_TRUE(desc.initFromFile(folder + "cltfactor_2k2_1k_Celsius.clt", "coolantfactor"));
    EXPECT_TRUE(desc.m_valid);
    EXPECT_EQ(desc.m_extension, "clt");
    // The path is built from the folder name passed in, not from the absolute folder the file was
    // read from.
    EXPECT_EQ(desc.m_path, "coolantfactor" + DirHelper::getSeparator() + "cltfactor_2k2_1k_Celsius.clt");
    EXPECT_TRUE(desc.m_celsius);

    // Each refusal has a single cause: this name is well formed but has no file, while the next
    // file exists but its name has only two parts.
    PatchFileDesc missing;
    EXPECT_FALSE(missing.initFromFile(folder + "cltfactor_9k_1k.clt", "coolantfactor"));
    EXPECT_FALSE(missing.m_valid);
    PatchFileDesc shortName;
    EXPECT_FALSE(shortName.initFromFile(folder + "cltfactor_2k2.clt", "coolantfactor"));
    EXPECT_FALSE(shortName.m_valid);
}

namespace
{
struct FileNameRow
{
    const char* name;
    bool read;
    const char* type;
    const char* rRef;
    const char* aRef;
    bool celsius;
};

void PrintTo(const FileNameRow& row, std::ostream* out)
{
    *out << '"' << row.name << '"';
}

class PatchFileDescFromFileName : public ::testing::TestWithParam<FileNameRow>
{
};
}

TEST_P(PatchFileDescFromFileName, ReadsTheNameBeforeItsFirstPoint)
{
    const FileNameRow row = GetParam();
    // A refused name gives a null pointer, so the result has to be tested before a field is read.
    const auto desc = PatchFileDesc::fromFileName(row.name);
    ASSERT_EQ(desc != nullptr, row.read);
    if (!desc)
        return;
    EXPECT_EQ(desc->m_fileName, row.name) << "kept whole";
    EXPECT_EQ(desc->m_type, row.type);
    EXPECT_EQ(desc->m_rRef, row.rRef);
    EXPECT_EQ(desc->m_aRef, row.aRef);
    EXPECT_EQ(desc->m_celsius, row.celsius);
}

// The name is cut at its first point before it is split: "a.b_c_d" shrinks to "a" and is refused.
// Only the first part decides the type, so "kty_ptc_1k.clt" stays NTC with "ptc" as its rRef. An
// empty middle part is accepted ("a__c"), but an empty last one is not ("a_b_.clt"), although
// parseName takes "cltfactor__".
INSTANTIATE_TEST_SUITE_P(
    ServerNames, PatchFileDescFromFileName,
    ::testing::Values(FileNameRow{"clt_2k49_2k49_Celsius.clt", true, "NTC", "2k49", "2k49", true},
                      FileNameRow{"clt_2k49_2k49.clt", true, "NTC", "2k49", "2k49", false},
                      FileNameRow{"kty_ptc_1k.clt", true, "NTC", "ptc", "1k", false},
                      FileNameRow{"ptc1_abcd1k_2k2", true, "PTC", "2k2", "1k", false},
                      FileNameRow{"ptc1_ab_2k2", true, "PTC", "2k2", "", false},
                      FileNameRow{"a_b", false, "", "", "", false},
                      FileNameRow{"a.b_c_d", false, "", "", "", false},
                      FileNameRow{"a__c", true, "NTC", "", "c", false},
                      FileNameRow{"x_1_2_Celsius_y", true, "NTC", "1", "2", false},
                      FileNameRow{"a_b_.clt", false, "", "", "", false},
                      FileNameRow{"a_b_c_Celsius.x.y", true, "NTC", "b", "c", true},
                      FileNameRow{"", false, "", "", "", false}));

TEST(PatchFileDescTest, SearchKeyMatchesTheFileOfTheSameSensor)
{
    const auto file = PatchFileDesc::fromFileName("clt_2k49_1k_Celsius.clt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getUnitText(), C);
    // The constructor takes aRef before rRef, the opposite of their order in an NTC file name:
    // "clt_2k49_1k" has rRef "2k49" and aRef "1k".
    EXPECT_TRUE(PatchFileDesc(C, "NTC", "1k", "2k49") == *file);
    EXPECT_FALSE(PatchFileDesc(C, "NTC", "1k", "2k49") != *file);
    // Each key departs from the file in one respect: the unit, the type, the two references
    // swapped, or the case of the type.
    for (const PatchFileDesc& other : {PatchFileDesc(F, "NTC", "1k", "2k49"), PatchFileDesc(C, "PTC", "1k", "2k49"),
                                       PatchFileDesc(C, "NTC", "2k49", "1k"), PatchFileDesc(C, "ntc", "1k", "2k49")})
    {
        EXPECT_TRUE(other != *file) << other.getUnitText() << other.m_type << other.m_aRef << other.m_rRef;
        EXPECT_TRUE(other.m_fileName.empty());
    }
}
