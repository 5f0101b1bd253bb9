/*
 * Checks the symbol chooser on top of a real GaugeDescManager: what its popup menu offers, which
 * title its label shows and how a picked flag becomes its value. The fixture fills a description,
 * builds the store on it, adds records and flags, and creates the chooser last, when the data it
 * reads is in place. The tests walk the nested submenus by label and send a pick as a menu event,
 * so no popup has to open.
 */
#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/gaugestores/QuorFlagDescManager.h"
#include "viewers/widgets/GaugeDescManager.h"

#include "support/ShownPanelTest.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/stattext.h>

#include <memory>
#include <vector>

namespace
{
class ChooserProbe : public SymbolChooserPanel
{
public:
    using SymbolChooserPanel::SymbolChooserPanel;
    using SymbolChooserPanel::buildPopupMenu;
    using SymbolChooserPanel::m_label;
};

// A null menu gives an empty list, so a missing submenu fails the label comparison instead of
// crashing the test.
std::vector<wxString> labelsOf(wxMenu* menu)
{
    std::vector<wxString> labels;
    if (menu)
        for (wxMenuItem* item : menu->GetMenuItems())
            labels.push_back(item->GetItemLabelText());
    return labels;
}

wxMenuItem* itemOf(wxMenu* menu, const wxString& label)
{
    if (menu)
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == label)
                return item;
    return nullptr;
}

// Null passes through, so calls can be nested: without a "Flags" entry the lookup of "Errors"
// below it is null as well.
wxMenu* submenu(wxMenu* menu, const wxString& label)
{
    wxMenuItem* item = itemOf(menu, label);
    return item ? item->GetSubMenu() : nullptr;
}

// The chooser over the program's own descriptor store: the symbol table filled as the store
// is, a description that defines only some of its symbols, and flags in the flag store.
class SymbolChooserOverDescriptorsTest : public ShownPanelTest
{
protected:
    void SetUp() override
    {
        ShownPanelTest::SetUp();
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        m_data.addSymbol(Symbol::newConstant("map", 0, 2));
        m_data.addSymbol(Symbol::newConstant("afr", 0, 4));
        m_store = std::make_unique<GaugeDescManager>(&m_data);
        m_store->setSymbolRecord({"rpm", "rpm", "Engine speed", "Engine"});
        // The first field differs from the symbol here. The second, "map", is the one that matches
        // the description and that setSymbol() is called with.
        m_store->setSymbolRecord({"kpa", "map", "manifold pressure", "Engine"});
        m_store->setSymbolRecord({"ratio", "afr", "Air fuel ratio", "Fuel"});
        // In the table but not in this firmware's description: never offered.
        m_store->setSymbolRecord({"temp", "egt", "Exhaust temperature", "Exhaust"});
        QuorFlagDescManager* flags = m_store->getFlagDescManager();
        flags->addGroup("Status");
        flags->addGroup("Errors");
        flags->addFlag("running", "Status");
        flags->addFlag("cranking", "Status");
        flags->addFlag("lostSync", "Errors");
        m_chooser = new ChooserProbe(m_panel, m_store.get());
        show();
    }
    void TearDown() override
    {
        ShownPanelTest::TearDown();
        // The chooser was built with a plain pointer to the store, so the store is released after
        // the base's teardown.
        m_store.reset();
    }

    MTConfigData m_data;
    std::unique_ptr<GaugeDescManager> m_store;
    ChooserProbe* m_chooser = nullptr;
};
}

TEST_F(SymbolChooserOverDescriptorsTest, ThePopupListsTheStoresDefinedSymbolsAndItsFlags)
{
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    EXPECT_EQ(labelsOf(menu.get()), (std::vector<wxString>{"Engine", "Fuel", "Flags"}));
    EXPECT_EQ(labelsOf(submenu(menu.get(), "Engine")), (std::vector<wxString>{"Engine speed", "manifold pressure"}));
    EXPECT_EQ(labelsOf(submenu(menu.get(), "Fuel")), std::vector<wxString>{"Air fuel ratio"});
    wxMenu* flags = submenu(menu.get(), "Flags");
    EXPECT_EQ(labelsOf(flags), (std::vector<wxString>{"Status", "Errors"}));
    // Flags come sorted by name, "cranking" before "running" though added after it, while the
    // groups above keep the order of their adding, "Status" before "Errors".
    EXPECT_EQ(labelsOf(submenu(flags, "Status")), (std::vector<wxString>{"cranking", "running"}));
    EXPECT_EQ(labelsOf(submenu(flags, "Errors")), std::vector<wxString>{"lostSync"});
}

TEST_F(SymbolChooserOverDescriptorsTest, ThePanelShowsTheStoresTitleAndTakesAPickedFlag)
{
    m_chooser->setSymbol("map", false);
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "manifold pressure");
    std::unique_ptr<wxMenu> menu = m_chooser->buildPopupMenu();
    wxMenuItem* shown = itemOf(submenu(menu.get(), "Engine"), "manifold pressure");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsChecked());

    wxMenuItem* flag = itemOf(submenu(submenu(menu.get(), "Flags"), "Errors"), "lostSync");
    ASSERT_NE(flag, nullptr);
    wxCommandEvent pick(wxEVT_MENU, flag->GetId());
    m_chooser->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(m_chooser->getVariantValue().GetString(), "lostSync");
    EXPECT_EQ(m_chooser->m_label->GetLabel(), "lostSync");
}

TEST_F(SymbolChooserOverDescriptorsTest, WithoutADescriptionOnlyTheFlagsAreOffered)
{
    GaugeDescManager bare;
    bare.setSymbolRecord({"rpm", "rpm", "Engine speed", "Engine"});
    auto* chooser = new ChooserProbe(m_panel, &bare);
    std::unique_ptr<wxMenu> menu = chooser->buildPopupMenu();
    EXPECT_EQ(labelsOf(menu.get()), std::vector<wxString>{"Flags"});
    chooser->setSymbol("rpm", false);
    EXPECT_EQ(chooser->m_label->GetLabel(), "Engine speed") << "the title needs no description";
    // The chooser is a child of m_panel but points to the local store, so it has to go before
    // `bare` leaves scope.
    chooser->Destroy();
}
