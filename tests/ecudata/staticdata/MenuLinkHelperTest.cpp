/*
 * Checks the HTML help text that leads from a symbol to the menu entries of the dialogs showing
 * it. The fixture builds a small description whose symbols each stand for one outcome: two
 * dialogs, a dialog without a menu path, an empty index entry, no entry, and markup in the texts.
 * The tests go from a single anchor to the fragment for one symbol, and then to lists and
 * expressions, whose result must equal the joined single fragments.
 */
#include "ecudata/staticdata/MenuLinkHelper.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class MenuLinkHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // injChars is linked before engineConstants, yet the expected fragment lists
        // engineConstants first, so the output does not follow the order of linking.
        add("reqFuel", 1, 4);
        m_description.addSymbolDialog("injChars", "reqFuel");
        m_description.addSymbolDialog("engineConstants", "reqFuel");
        m_description.setMenuPath("engineConstants", "Fuel:Engine Constants");
        m_description.setMenuPath("injChars", "Fuel:Injector Characteristics");

        // The dialog index is keyed by page, offset and bit mask, so the bits are set before the
        // dialog is linked.
        Symbol* bits = add("algorithm", 1, 9);
        bits->setBits(2, 3, 0, wxArrayString());
        m_description.addSymbolDialog("hiddenDialog", "algorithm");

        add("lonely", 2, 0);
        // A dialog index entry without any dialog in it.
        Symbol* empty = add("emptyEntry", 3, 7);
        // Indexing alone creates the inner entry. Page 3 and offset 7 must match the symbol above,
        // or it would behave like lonely and give an empty string instead of a bare heading.
        m_description.m_symbolDialogs[3][7][empty->getBitMask()];

        // Texts a description file could hold that must not become markup.
        add("<script>x</script>", 4, 0);
        m_description.addSymbolDialog("d\"><img src=x>", "<script>x</script>");
        m_description.setMenuPath("d\"><img src=x>", "A&B:<i>label</i>");
    }

    // Returns the symbol after handing it to the description, so a caller can still change it, as
    // is done with the bits of algorithm.
    Symbol* add(const wxString& name, int page, int offset)
    {
        Symbol* symbol = Symbol::newConstant(name, page, offset);
        m_description.addSymbol(symbol);
        return symbol;
    }

    MTConfigData m_description;
};
}

TEST_F(MenuLinkHelperTest, AnchorWritesTheTargetAttributeOnlyWithTargets)
{
    const struct
    {
        wxArrayString targets;
        const char* expected;
    } cases[] = {
        {wxArrayString(), "<a href=\"dlg\">text</a>"},
        {wxSplit("a", ','), "<a href=\"dlg\" target=\"a\">text</a>"},
        {wxSplit("a,b", ','), "<a href=\"dlg\" target=\"a,b\">text</a>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuLinkHelper::makeLink("dlg", "text", c.targets), c.expected);
    EXPECT_EQ(MenuLinkHelper::makeLink("dlg", "text", wxString()), "<a href=\"dlg\">text</a>");
    EXPECT_EQ(MenuLinkHelper::makeLink("dlg", "text", wxString("sym")), "<a href=\"dlg\" target=\"sym\">text</a>");
    EXPECT_EQ(MenuLinkHelper::makeLink("", "", wxString()), "<a href=\"\"></a>");
}

TEST_F(MenuLinkHelperTest, SymbolFragmentListsEveryDialogsMenuEntry)
{
    // Stands before the first call to show(), because the log lines checked at the end come from
    // the loop.
    LogCapture capture;
    const struct
    {
        const char* symbol;
        const char* expected;
    } cases[] = {
        {"reqFuel", "Please check <b>reqFuel</b> in menu(s):<br>"
                    "<a href=\"engineConstants\" target=\"reqFuel\">Fuel:Engine Constants</a><br>"
                    "<a href=\"injChars\" target=\"reqFuel\">Fuel:Injector Characteristics</a><br>"
                    "<br>"},
        // The dialog has no menu entry: an anchor with an empty text.
        {"algorithm", "Please check <b>algorithm</b> in menu(s):<br>"
                      "<a href=\"hiddenDialog\" target=\"algorithm\"></a><br><br>"},
        {"emptyEntry", "Please check <b>emptyEntry</b> in menu(s):<br><br>"},
        {"lonely", ""},
        {"unknown", ""},
        {"ReqFuel", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuLinkHelper::show(m_description, c.symbol), c.expected) << c.symbol;

    EXPECT_TRUE(capture.contains("MenuLinkHelper::show() symbol found: reqFuel"));
    EXPECT_TRUE(capture.contains("MenuLinkHelper::show() dialogName: injChars"));
    EXPECT_TRUE(capture.contains("MenuLinkHelper::show() dialog names NOT found for symbol: lonely"));
    // The two are unknown and ReqFuel, since names match by case. lonely is a known symbol without
    // dialogs and logs the other message.
    EXPECT_EQ(capture.count("MenuLinkHelper::show() symbol NOT found"), 2u);
}

TEST_F(MenuLinkHelperTest, TextsFromTheDescriptionAreEscaped)
{
    const wxString html = MenuLinkHelper::show(m_description, "<script>x</script>");
    EXPECT_EQ(html, "Please check <b>&lt;script&gt;x&lt;/script&gt;</b> in menu(s):<br>"
                    "<a href=\"d&quot;&gt;&lt;img src=x&gt;\" target=\"&lt;script&gt;x&lt;/script&gt;\">"
                    "A&amp;B:&lt;i&gt;label&lt;/i&gt;</a><br><br>");
    EXPECT_EQ(html.Find("<script"), wxNOT_FOUND);
    EXPECT_EQ(html.Find("<img"), wxNOT_FOUND);
    // Link, text and target are each escaped, the apostrophe too, although the attributes stand in
    // double quotes.
    EXPECT_EQ(MenuLinkHelper::makeLink("a\"b", "<x>", wxString("'")),
              "<a href=\"a&quot;b\" target=\"&#39;\">&lt;x&gt;</a>");
}

TEST_F(MenuLinkHelperTest, ListsAndExpressionsJoinTheFragmentsOfTheirSymbols)
{
    LogCapture quiet;
    const wxString req = MenuLinkHelper::show(m_description, "reqFuel");
    const wxString algo = MenuLinkHelper::show(m_description, "algorithm");
    // The fragments follow the order of the list, and unknown adds nothing, not even a line break.
    EXPECT_EQ(MenuLinkHelper::showSymbols(wxSplit("algorithm,unknown,reqFuel", ','), m_description), algo + req);
    EXPECT_EQ(MenuLinkHelper::showSymbols(wxArrayString(), m_description), "");
    // The expression's variables in name order, each once.
    EXPECT_EQ(MenuLinkHelper::showExpressionSymbols(m_description, "reqFuel * 2 + algorithm - reqFuel"), algo + req);
    EXPECT_EQ(MenuLinkHelper::showExpressionSymbols(m_description, "1 + 2"), "");
    EXPECT_EQ(MenuLinkHelper::showExpressionSymbols(m_description, ""), "");
}
