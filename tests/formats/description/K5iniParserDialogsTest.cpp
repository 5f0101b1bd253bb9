/*
 * Checks how the parser reads menus, dialogs, help texts and the indexes built from them. SetUp
 * reads dialogs.ini into the inherited m_data before each test, and the tests then compare that
 * shared data with literal expectations. The helpers turn the parser's containers into plain
 * vectors or references, so that one comparison covers both contents and order. One test clears
 * m_data and reads the file a second time, so that nothing may depend on what the first reading
 * left.
 */
#include "formats/description/K5iniParser.h"

#include "IniFixture.h"

#include "foundation/common/StringObject.h"

#include <vector>

namespace
{
class K5iniParserDialogsTest : public IniFixture
{
protected:
    void SetUp() override
    {
        IniFixture::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests may
        // dereference what the file is expected to hold.
        ASSERT_EQ(read("dialogs.ini"), 0);
    }

    // Gives nullptr for an unknown name. The sign of the index is tested before the cast, because
    // a negative index turned into size_t would become a huge position.
    const UserMenu* menu(const wxString& name) const
    {
        const int index = m_data.m_userMenus.findMenu(name);
        return index < 0 ? nullptr : m_data.m_userMenus.getMenu(static_cast<size_t>(index));
    }

    // Reduces a menu to its item names in stored order, repeats included, so that a whole menu
    // compares in one step.
    static std::vector<wxString> itemNames(const UserMenu& menu)
    {
        std::vector<wxString> names;
        for (const UserMenuItem& item : menu.items)
            names.push_back(item.name);
        return names;
    }

    // Records a non-fatal failure for an unknown name and hands back an empty dialog, so the
    // remaining checks run without a null dereference.
    const UserDialog& dialog(const char* name) const
    {
        // Static because the function returns a reference to it, which must outlive the call.
        static const UserDialog none;
        const UserDialog* found = m_data.m_userDialogs.findDialog(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : none;
    }

    // Copies the names into a vector. A symbol without an entry gives an empty vector, so callers
    // need no null check.
    std::vector<wxString> dialogsShowing(const char* symbolName)
    {
        const MTConfigData::DialogNames* names = m_data.getSymbolDialogs(symbol(symbolName));
        return names ? std::vector<wxString>(names->begin(), names->end()) : std::vector<wxString>{};
    }
};
}

TEST_F(K5iniParserDialogsTest, MenusKeepTheOrderOfFirstAppearanceAndCollectRepeatedGroups)
{
    ASSERT_EQ(m_data.m_userMenus.getCount(), 4u);
    EXPECT_EQ(m_data.m_userMenus.getMenu(0)->name, "default");
    EXPECT_EQ(m_data.m_userMenus.getMenu(1)->name, "Tuning");
    EXPECT_EQ(m_data.m_userMenus.getMenu(2)->name, "Tools");
    // The empty string is a menu name of its own: it takes a place in the count and can be looked
    // up, though it holds no items.
    EXPECT_EQ(m_data.m_userMenus.getMenu(3)->name, "");
    EXPECT_EQ(itemNames(*menu("default")), std::vector<wxString>{"early"});
    // The separator occurs twice, so items of equal name are kept apart, each in its place.
    EXPECT_EQ(itemNames(*menu("Tuning")),
              (std::vector<wxString>{"veTable", "std_separator", "ignTable", "std_separator", "lonely"}));
    EXPECT_EQ(itemNames(*menu("Tools")), std::vector<wxString>{"veTable"});
    EXPECT_TRUE(menu("")->items.empty());
    EXPECT_EQ(menu("ignored"), nullptr);
}

TEST_F(K5iniParserDialogsTest, MenuItemTakesLabelTruncatedNumberAndCondition)
{
    const UserMenuItem& ve = menu("Tuning")->items[0];
    EXPECT_EQ(ve.label, "VE Table");
    EXPECT_EQ(ve.number, 2);
    EXPECT_EQ(ve.condition, "mode == 1");
    const UserMenuItem& lonely = menu("Tuning")->items[4];
    EXPECT_EQ(lonely.label, "");
    EXPECT_EQ(lonely.number, 0);
    EXPECT_EQ(lonely.condition, "");
}

TEST_F(K5iniParserDialogsTest, MenuPathNamesTheLastMenuAndLabelOfAnItem)
{
    // An item without a label still gets the menu and the colon, "Tuning:", while an unknown item
    // gives an empty path. veTable stands in both Tuning and Tools, and the later place wins.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"early", "default:Early item"},
        {"veTable", "Tools:VE again"},
        {"ignTable", "Tuning:Ignition"},
        {"std_separator", "Tuning:"},
        {"lonely", "Tuning:"},
        {"unknown", ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(m_data.getMenuPath(row.first), row.second) << row.first;
}

TEST_F(K5iniParserDialogsTest, DialogKeepsItsFirstTitleAndTruncatedNumber)
{
    EXPECT_EQ(dialog("engine").m_title, "Engine");
    EXPECT_EQ(dialog("engine").m_number, 2);
    EXPECT_EQ(dialog("limits").m_number, -2);
    EXPECT_EQ(dialog("limits").m_title, "Limits");
    EXPECT_EQ(dialog("injOutVisual").m_number, 0);
    EXPECT_EQ(m_data.m_userDialogs.findDialog("ignored"), nullptr);
    EXPECT_EQ(m_data.m_userDialogs.findDialog("default"), nullptr);
    EXPECT_EQ(m_data.m_userDialogs.getDialogs().size(), 3u);
}

TEST_F(K5iniParserDialogsTest, FieldsOfBothBlocksGoToTheOneDialogInLineOrder)
{
    const UserEditFieldArray& fields = dialog("engine").m_fields;
    // Fatal, because the loop below indexes five fields.
    ASSERT_EQ(fields.size(), 5u);
    // Each row holds label, symbol, extra text and second symbol. A condition such as "mode == 1"
    // lands in the extra text, and an unknown symbol name is kept as written.
    const std::vector<std::vector<wxString>> expected = {
        {"Speed", "rpmLimit", "mode == 1", "flags"},
        {"Set", "flags", "", ""},
        {"#", "rpmLimit", "", ""},
        {"Heading only", "", "", ""},
        {"Again", "missingSymbol", "", ""},
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(fields[i].m_label, expected[i][0]);
        EXPECT_EQ(fields[i].m_symbolName, expected[i][1]);
        EXPECT_EQ(fields[i].m_extraText, expected[i][2]);
        EXPECT_EQ(fields[i].m_secondSymbolName, expected[i][3]);
    }
}

TEST_F(K5iniParserDialogsTest, TopicHelpGoesToTheCurrentDialogInAnyCase)
{
    EXPECT_EQ(dialog("engine").m_helpTopic, "engineHelp");
    EXPECT_EQ(dialog("injOutVisual").m_helpTopic, "limitsTopic");
    EXPECT_EQ(dialog("limits").m_helpTopic, "");
}

TEST_F(K5iniParserDialogsTest, EditorIndexHoldsTheDialogOrTheNameOfABuiltInOne)
{
    ASSERT_EQ(m_data.m_editorIndex.count("engine"), 1u);
    EXPECT_EQ(m_data.m_editorIndex.at("engine")->kind, "dialog");
    // Compares addresses: the index must point at the very dialog the dialog container holds, not
    // at an equal copy.
    EXPECT_EQ(m_data.m_editorIndex.at("engine")->descriptor, &dialog("engine"));
    ASSERT_EQ(m_data.m_editorIndex.count("injOutVisual"), 1u);
    // The cast gives null for a descriptor of another class. injOutVisual is also among the read
    // dialogs, yet its index entry carries the name as a StringObject.
    const auto* name = wxDynamicCast(m_data.m_editorIndex.at("injOutVisual")->descriptor, StringObject);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getText(), "injOutVisual");
    EXPECT_EQ(m_data.m_editorIndex.count("ignored"), 0u);
}

TEST_F(K5iniParserDialogsTest, SymbolIndexNamesTheDialogsOfKnownSymbolsOnly)
{
    EXPECT_EQ(dialogsShowing("rpmLimit"), std::vector<wxString>{"engine"});
    EXPECT_EQ(dialogsShowing("flags"), std::vector<wxString>{"engine"});
    // Counts entries, not symbols: rpmLimit and flags both lead to engine, yet the size is 1.
    EXPECT_EQ(m_data.m_symbolDialogs.size(), 1u);
}

TEST_F(K5iniParserDialogsTest, HelpTextsJoinTheirLinesWithoutSeparator)
{
    // The size is checked before the lookups, since operator[] would add an absent key and change
    // it.
    EXPECT_EQ(m_data.m_helpTexts.size(), 2u);
    EXPECT_EQ(m_data.m_helpTexts["rpmHelp"], "First second third more");
    EXPECT_EQ(m_data.m_helpTexts["other"], "Other help");
}

TEST_F(K5iniParserDialogsTest, ReadingAgainAfterClearGivesTheSameDescription)
{
    // A copy, not a reference, because clear() below empties the original.
    const auto help = m_data.m_helpTexts;
    m_data.clear();
    ASSERT_EQ(read("dialogs.ini"), 0);
    EXPECT_EQ(m_data.m_helpTexts, help);
    EXPECT_EQ(m_data.getMenuPath("early"), "default:Early item");
    EXPECT_EQ(m_data.m_userDialogs.findDialog("default"), nullptr);
    EXPECT_EQ(dialog("engine").m_fields.size(), 5u);
}

TEST_F(K5iniParserDialogsTest, SectionsReportNothing)
{
    EXPECT_TRUE(m_messages.empty());
}
