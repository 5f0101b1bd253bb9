/*
 * Creates configuration records by class name through the wxWidgets class registry and checks
 * their defaults, then checks that copies are independent of their source.
 */
#include "foundation/config/AudioConfig.h"
#include "foundation/config/CSVConfig.h"
#include "foundation/config/CommunicationConfig.h"

#include "ConnectionDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Returns an empty pointer for an unknown name as well as for a wrong class. In the second case
// the object is deleted here, since nobody else would own it.
template <typename T>
std::unique_ptr<T> createByName(const char* name)
{
    wxObject* object = wxCreateDynamicObject(name);
    T* record = dynamic_cast<T*>(object);
    if (!record)
        delete object;
    return std::unique_ptr<T>(record);
}

void expectCommunicationDefaults(const CommunicationConfig& c)
{
    expectConnectionDefaults(c);
    EXPECT_EQ(c.commEnabled, 1);
}
}

TEST(ConfigRecordsTest, RecordsMadeByClassNameCarryTheirDefaults)
{
    const auto communication = createByName<CommunicationConfig>("CommunicationConfig");
    ASSERT_TRUE(communication);
    expectCommunicationDefaults(*communication);
    EXPECT_STREQ(communication->GetClassInfo()->GetClassName(), L"CommunicationConfig");
    EXPECT_TRUE(communication->IsKindOf(wxCLASSINFO(wxObject)));

    const auto audio = createByName<AudioConfig>("AudioConfig");
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->inputDevice, 0);
    EXPECT_EQ(audio->outputDevice, 0);
    EXPECT_EQ(audio->sampleRate, 44100);

    const auto csv = createByName<CSVConfig>("CSVConfig");
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->extension, "");
    EXPECT_TRUE(csv->autoclose);
}

TEST(ConfigRecordsTest, RecordsCopyFieldByField)
{
    CommunicationConfig source;
    source.mode = "TCP";
    source.ip = "10.0.0.2:5000";
    source.commEnabled = 0;
    CommunicationConfig copy(source);
    source.ip = "changed";
    EXPECT_EQ(copy.mode, "TCP");
    EXPECT_EQ(copy.ip, "10.0.0.2:5000");
    EXPECT_EQ(copy.commEnabled, 0);
    CommunicationConfig assigned;
    assigned = copy;
    EXPECT_EQ(assigned.ip, "10.0.0.2:5000");
    // A new record still has its defaults, so the changes above stayed within their own objects.
    expectCommunicationDefaults(CommunicationConfig());
}
