/*
 * Checks how dialogs collect fields, text and help topics, and how the list finds them by name or
 * topic. The fixture tests read a description file into m_data and look at the resulting list; the
 * others build a UserDialog or UserDialogList by hand. The list files lines under a dialog's name,
 * so a dialog has to be added before its fields, topic or text.
 */
#include "formats/description/UserDialogList.h"

#include "IniFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Labels alone are enough to compare number and order of the fields in one go.
std::vector<wxString> labels(const UserEditFieldArray& fields)
{
    std::vector<wxString> result;
    for (const UserEditField& field : fields)
        result.push_back(field.m_label);
    return result;
}

class UserDialogRecordsFromIniTest : public IniFixture
{
};
}

TEST_F(UserDialogRecordsFromIniTest, RepeatedDialogKeepsFirstTitleAndNumberAndCollectsBothPartsInOrder)
{
    ASSERT_EQ(read("dialogs.ini"), 0);
    const UserDialog* engine = m_data.m_userDialogs.findDialog("engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->m_name, "engine");
    EXPECT_EQ(engine->m_title, "Engine");
    EXPECT_EQ(engine->m_number, 2);
    EXPECT_EQ(labels(engine->m_fields),
              (std::vector<wxString>{"Speed", "Set", "#", "Heading only", "Again"}));
    // The class is known to the run-time type information of wxWidgets but cannot be created by
    // name: IsDynamic() is false when the class info holds no constructor.
    EXPECT_TRUE(engine->IsKindOf(wxCLASSINFO(UserDialog)));
    EXPECT_EQ(wxString(engine->GetClassInfo()->GetClassName()), "UserDialog");
    EXPECT_FALSE(wxCLASSINFO(UserDialog)->IsDynamic()) << "the manager builds dialogs, never the class table";
}

TEST_F(UserDialogRecordsFromIniTest, SecondDescriptionStartsWithoutTheFirstOnesCurrentDialog)
{
    ASSERT_EQ(read("dialogs.ini"), 0);
    // Count and topic are taken as copies before the second read, which works on the same m_data.
    const size_t engineFields = m_data.m_userDialogs.findDialog("engine")->m_fields.size();
    const wxString injectorTopic = m_data.m_userDialogs.findDialog("injOutVisual")->m_helpTopic;
    // The last dialog of the first file must not take the lines that lead the second one.
    ASSERT_EQ(read("strayfield.ini"), 0);
    EXPECT_EQ(m_data.m_userDialogs.findDialog("engine")->m_fields.size(), engineFields);
    EXPECT_EQ(m_data.m_userDialogs.findDialog("injOutVisual")->m_helpTopic, injectorTopic);
    ASSERT_NE(m_data.m_userDialogs.findDialog("other"), nullptr);
    // The leading lines are not kept for the next dialog either: other exists without a field, and
    // the topic is found nowhere.
    EXPECT_TRUE(m_data.m_userDialogs.findDialog("other")->m_fields.empty());
    EXPECT_EQ(m_data.m_userDialogs.findDialogByHelpTopic("strayTopic"), nullptr);
}

TEST(UserDialogTest, AppendTextTakesOutOnlyTheFirstBreakOfTheWholeText)
{
    struct Case
    {
        std::vector<const char*> lines;
        const char* text;
    };
    // Each call adds its line and a line end, and one break goes. In the second row the first call
    // already removes the break between a and b, so the second call finds the one after c; in the
    // third row a single call meets two breaks and leaves one.
    const Case cases[] = {
        {{"a<br>b"}, "ab\n"},
        {{"a<br>b", "c<br>"}, "ab\nc\n"},
        {{"c<br><br>"}, "c<br>\n"},
        {{"plain", "more"}, "plain\nmore\n"},
        {{""}, "\n"},
        // A break split over two lines is no break.
        {{"<b", "r>"}, "<b\nr>\n"},
    };
    for (const Case& c : cases)
    {
        UserDialog dialog("d", "D", 0);
        for (const char* line : c.lines)
            dialog.appendText(line);
        EXPECT_EQ(dialog.m_text, c.text) << c.lines.front();
    }
}

TEST(UserDialogTest, GetFieldIsNullAtTheCountAndOnAnEmptyDialog)
{
    UserDialog dialog("d", "D", 3);
    EXPECT_EQ(dialog.getField(0), nullptr);
    dialog.addField("one", "a", "x");
    dialog.addField("two", "b", "y", "second");
    ASSERT_NE(dialog.getField(1), nullptr);
    // This address is compared again after a hundred more fields. A container that moves its
    // elements when it grows would leave such pointers dangling.
    const UserEditField* first = dialog.getField(0);
    EXPECT_EQ(first->m_label, "one");
    EXPECT_EQ(first->m_symbolName, "a");
    EXPECT_EQ(first->m_extraText, "x");
    EXPECT_EQ(first->m_secondSymbolName, "");
    EXPECT_EQ(dialog.getField(1)->m_secondSymbolName, "second");
    EXPECT_EQ(dialog.getField(2), nullptr);
    EXPECT_EQ(dialog.getField(65535), nullptr);
    // A field stays where it is while more are added.
    for (int i = 0; i < 100; ++i)
        dialog.addField("more", "", "");
    EXPECT_EQ(dialog.getField(0), first);
}

TEST(UserDialogTest, CopiedFieldArrayOutlivesTheOriginal)
{
    auto dialog = std::make_unique<UserDialog>("d", "D", 0);
    dialog->addField("kept", "a", "x", "b");
    dialog->addField("also", "c", "");
    UserEditFieldArray copy = dialog->m_fields;
    // Different addresses show that the elements themselves were copied. The original is then
    // cleared and destroyed, so anything still shared with it would be gone when copy is read.
    ASSERT_NE(&copy[0], &dialog->m_fields[0]);
    dialog->m_fields.Clear();
    dialog.reset();
    ASSERT_EQ(copy.size(), 2u);
    EXPECT_EQ(copy[0].m_label, "kept");
    EXPECT_EQ(copy[0].m_secondSymbolName, "b");
    EXPECT_EQ(copy[1].m_symbolName, "c");

    // Assigning a filtered copy back, as the description check does.
    UserDialog target("t", "T", 0);
    target.addField("old", "", "");
    target.m_fields = copy;
    // Changed after the assignment: target must still say kept, as it has its own elements.
    copy[0].m_label = "changed";
    EXPECT_EQ(labels(target.m_fields), (std::vector<wxString>{"kept", "also"}));
}

TEST(UserDialogListTest, FindingAnUnknownNameAddsNothing)
{
    UserDialogList list;
    list.addDialog("a", "A", 1);
    EXPECT_EQ(list.findDialog("b"), nullptr);
    EXPECT_EQ(list.findDialog("A"), nullptr) << "names are case-sensitive";
    // A lookup that inserts what it misses, like operator[] of a std::map, would make this 3.
    EXPECT_EQ(list.getDialogs().size(), 1u);
}

TEST(UserDialogListTest, LinesForAMissingDialogAreDropped)
{
    UserDialogList list;
    // No dialog named default was added, so these calls have nothing to attach to and must not
    // create it.
    list.addField("default", "label", "sym", "");
    list.addField("default", "label", "sym", "", "second");
    list.setHelpTopic("default", "topic");
    list.appendText("default", "text");
    EXPECT_TRUE(list.getDialogs().empty());
}

TEST(UserDialogListTest, HelpTopicSearchMatchesExactlyAndEmptyFindsADialogWithoutTopic)
{
    UserDialogList list;
    EXPECT_EQ(list.findDialogByHelpTopic(""), nullptr);
    list.addDialog("a", "A", 0);
    list.addDialog("b", "B", 0);
    list.setHelpTopic("a", "Topic");
    EXPECT_EQ(list.findDialogByHelpTopic("Topic"), list.findDialog("a"));
    EXPECT_EQ(list.findDialogByHelpTopic("topic"), nullptr);
    // By now a has a topic, so the dialog with an empty one is b; once b gets a topic too, the
    // empty search finds none.
    EXPECT_EQ(list.findDialogByHelpTopic(""), list.findDialog("b"));
    list.setHelpTopic("b", "Other");
    EXPECT_EQ(list.findDialogByHelpTopic(""), nullptr);
}

TEST(UserDialogListTest, ClearEmptiesAndCanRunTwice)
{
    UserDialogList list;
    list.clear();
    EXPECT_TRUE(list.getDialogs().empty());
    list.addDialog("a", "A", 0);
    list.addField("a", "f", "s", "");
    list.clear();
    EXPECT_EQ(list.findDialog("a"), nullptr);
    EXPECT_TRUE(list.getDialogs().empty());
    // Using the name again tells whether the old record is gone: a leftover dialog would still
    // have the field f.
    list.addDialog("a", "New", 4);
    EXPECT_EQ(list.findDialog("a")->m_title, "New");
    EXPECT_TRUE(list.findDialog("a")->m_fields.empty());
}
