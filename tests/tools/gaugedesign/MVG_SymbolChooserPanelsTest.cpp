/*
 * Checks the two chooser controls of a symbol panel, one holding a descriptor id and one holding
 * the symbol name. A test builds a profile from symbol records, shows the panels, and finds a
 * chooser by the key of its field. A new choice changes the label, marks the control as changed
 * and reaches the host through the event loop, while the record keeps its old value. The controls
 * also work together: the descriptor menu is built for the name currently chosen in the panel.
 */
#include "tools/gaugedesign/MVG_SymbolChooserPanel.h"
#include "tools/gaugedesign/MVG_SymbolDescChooserPanel.h"

#include "GraphDescPanelsFixture.h"

#include "support/LogCapture.h"
#include "support/ModalRecorder.h"

#include <wx/menu.h>
#include <wx/stattext.h>

namespace
{
class SymbolChoosersTest : public GraphDescPanelsTest
{
protected:
    template <class Chooser>
    Chooser* chooserOf(SymbolPanel* panel, const wxString& key)
    {
        // Gives null both when no field has the key and when its control is of another class, so a
        // wrong lookup shows up as a null pointer.
        for (const GUIDescGUIItem& item : panel->getFieldItems())
            if (item.key == key)
                return dynamic_cast<Chooser*>(item.control);
        return nullptr;
    }
    MVG_SymbolDescChooserPanel* descChooser(SymbolPanel* panel) { return chooserOf<MVG_SymbolDescChooserPanel>(panel, "gaugedesc_id"); }
    MVG_SymbolChooserPanel* nameChooser(SymbolPanel* panel) { return chooserOf<MVG_SymbolChooserPanel>(panel, "name"); }

    // checked is written only when an item is checked; otherwise the caller's string stays as it
    // was. If several items were checked, the last would win.
    static std::vector<wxString> labels(wxMenu* menu, wxString* checked)
    {
        std::vector<wxString> texts;
        for (wxMenuItem* item : menu->GetMenuItems())
        {
            texts.push_back(item->GetItemLabelText());
            if (item->IsChecked())
                *checked = item->GetItemLabelText();
        }
        return texts;
    }
    static int idOf(wxMenu* menu, const wxString& label)
    {
        for (wxMenuItem* item : menu->GetMenuItems())
            if (item->GetItemLabelText() == label)
                return item->GetId();
        // No item has this label, so an event sent with this id would match no entry of the menu.
        return wxID_NONE;
    }
};

TEST_F(SymbolChoosersTest, DescriptorChooserShowsTheRecordsDescriptorOrDefault)
{
    wxVariantHash chosen = symbol("rpm");
    chosen["gaugedesc_id"] = 7L;
    wxVariantHash unknown = symbol("rpm");
    unknown["gaugedesc_id"] = 42L;
    // Ids follow from the position: the first lane is 10 and its symbols are 11, 12 and 13 in list
    // order. A second lane would be 20, with its first symbol 21.
    makeProfile({{symbol("rpm"), chosen, unknown}});
    showPanels();

    MVG_SymbolDescChooserPanel* plain = descChooser(symbolPanel(10, 11));
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ("DEFAULT", plain->getLabelText());
    // The label reads DEFAULT but the value stays null, so a record without a descriptor does not
    // gain one by being shown.
    EXPECT_TRUE(plain->getVariantValue().IsNull());
    EXPECT_TRUE(plain->isUnchanged());

    MVG_SymbolDescChooserPanel* fine = descChooser(symbolPanel(10, 12));
    EXPECT_EQ("RPM fine", fine->getLabelText());
    EXPECT_EQ(7L, fine->getVariantValue().GetLong());
    EXPECT_FALSE(fine->m_changed);

    // An id no descriptor has reads as the default and stays the value.
    MVG_SymbolDescChooserPanel* lost = descChooser(symbolPanel(10, 13));
    EXPECT_EQ("DEFAULT", lost->getLabelText());
    EXPECT_EQ(42L, lost->getVariantValue().GetLong());

    // A value set from code counts as a change just like a choice from the menu.
    plain->setVariantValue(wxVariant(5L));
    EXPECT_EQ("MAP", plain->getLabelText());
    EXPECT_EQ(5L, plain->getVariantValue().GetLong());
    EXPECT_TRUE(plain->m_changed);
    // The change reaches the host through the event loop, so the test waits for it, for two
    // seconds at most.
    EXPECT_TRUE(EventPump::until([this] { return !m_host->changes.empty(); }, 2000));
    EXPECT_EQ(1, m_host->changes.front());
}

TEST_F(SymbolChoosersTest, DescriptorMenuListsTheSymbolsTypeWithTheCurrentOneChecked)
{
    wxVariantHash chosen = symbol("rpm");
    chosen["gaugedesc_id"] = 7L;
    makeProfile({{chosen, symbol("afr")}});
    showPanels();
    MVG_SymbolDescChooserPanel* chooser = descChooser(symbolPanel(10, 11));

    // The menu is built without being popped up, so its items can be read without a modal loop.
    // The caller owns it and frees it.
    std::unique_ptr<wxMenu> menu = chooser->buildDescriptorMenu();
    wxString checked;
    EXPECT_EQ((std::vector<wxString>{"RPM coarse", "RPM fine"}), labels(menu.get(), &checked));
    EXPECT_EQ("RPM fine", checked);
    for (wxMenuItem* item : menu->GetMenuItems())
        EXPECT_EQ(wxITEM_RADIO, item->GetKind());

    // Stands in for the user's click: the item's id is sent to the chooser as a menu event, and
    // the chooser maps it back to the descriptor, here 3.
    wxCommandEvent pick(wxEVT_MENU, idOf(menu.get(), "RPM coarse"));
    chooser->GetEventHandler()->ProcessEvent(pick);
    EXPECT_EQ(3L, chooser->getVariantValue().GetLong());
    EXPECT_EQ("RPM coarse", chooser->getLabelText());
    EXPECT_TRUE(chooser->m_changed);
    // The record changes only when the editor collects the fields.
    EXPECT_EQ(7L, MVG_DescManager::longValue(*symbolPanel(10, 11)->getRecord(), "gaugedesc_id"));

    // A symbol no descriptor has a type for gets an empty menu.
    std::unique_ptr<wxMenu> none = descChooser(symbolPanel(10, 12))->buildDescriptorMenu();
    EXPECT_EQ(0u, none->GetMenuItemCount());
}

TEST_F(SymbolChoosersTest, AfterANewNameTheMenuFollowsWhileEditOpensTheStoredNamesDefault)
{
    makeProfile({{symbol("rpm")}});
    showPanels();
    SymbolPanel* panel = symbolPanel(10, 11);
    MVG_SymbolChooserPanel* names = nameChooser(panel);
    MVG_SymbolDescChooserPanel* descriptors = descChooser(panel);

    names->setSymbol("map", true);
    EXPECT_EQ("map", panel->getChosenSymbolName());
    EXPECT_EQ("Manifold pressure", names->getLabelText());
    // Follows the chosen name map, although the record still says rpm.
    std::unique_ptr<wxMenu> menu = descriptors->buildDescriptorMenu();
    wxString checked;
    EXPECT_EQ((std::vector<wxString>{"MAP"}), labels(menu.get(), &checked));

    // The store's answer to the lookup of a default: id 3, which is RPM coarse.
    m_store->defaultDescriptorId = wxVariant(3L);
    LogCapture log;
    wxCommandEvent edit(wxEVT_BUTTON, 1);
    descriptors->GetEventHandler()->ProcessEvent(edit);
    ASSERT_EQ(1u, m_store->fieldLookups.size());
    // The lookup goes by the name in the record, rpm, and not by the chosen map. The dialog
    // therefore opens on RPM coarse, while the menu above lists only MAP.
    EXPECT_EQ("rpm", m_store->fieldLookups[0].first);
    EXPECT_EQ("descriptors.id", m_store->fieldLookups[0].second);
    ASSERT_EQ(1u, m_graph.dialogs.size());
    ASSERT_NE(nullptr, m_graph.dialogs[0]);
    EXPECT_EQ("RPM coarse", m_graph.dialogs[0]->getName());
    EXPECT_EQ(1u, log.countContaining("curr_gd="));
    EXPECT_EQ(1u, log.countContaining("void MVG_SymbolDescChooserPanel::OpenDescEditor() in line:"));

    // No default to be had: the dialog opens on the graph's own descriptor.
    m_store->defaultDescriptorId = wxVariant();
    descriptors->OpenDescEditor();
    ASSERT_EQ(2u, m_graph.dialogs.size());
    EXPECT_EQ(nullptr, m_graph.dialogs[1]);

    // A chosen descriptor is opened as it is, without asking the store.
    descriptors->setVariantValue(wxVariant(5L));
    descriptors->OpenDescEditor();
    // Still 2, one for each of the two calls made without a chosen descriptor.
    EXPECT_EQ(2u, m_store->fieldLookups.size());
    EXPECT_EQ("MAP", m_graph.dialogs.back()->getName());

    // Without a graph, as opened from the profiles editor, the button does nothing.
    m_model->setGraph(nullptr);
    descriptors->OpenDescEditor();
    // The count stays at 3, so the call without a graph opened no dialog.
    EXPECT_EQ(3u, m_graph.dialogs.size());
}

TEST_F(SymbolChoosersTest, NameChooserShowsFlagsBareAndUnknownSymbolsEmpty)
{
    wxVariantHash flag = symbol("running");
    flag["type"] = "flag";
    makeProfile({{flag, symbol("zzz"), symbol("egt")}});
    showPanels();
    EXPECT_EQ("running", nameChooser(symbolPanel(10, 11))->getLabelText());
    MVG_SymbolChooserPanel* unknown = nameChooser(symbolPanel(10, 12));
    // Only the label is empty. The value and the header button still carry zzz, so showing an
    // unknown symbol does not lose its name.
    EXPECT_EQ("", unknown->getLabelText());
    EXPECT_EQ("zzz", unknown->getVariantValue().GetString());
    EXPECT_EQ("Exhaust temperature", nameChooser(symbolPanel(10, 13))->getLabelText());
    EXPECT_FALSE(unknown->m_changed);
    EXPECT_EQ("zzz", symbolPanel(10, 12)->getHeaderButton()->GetLabel());

    // A name that is picked is shown bare even if it is unknown, unlike one that was read from the
    // record.
    unknown->setSymbol("zzy", true);
    EXPECT_EQ("zzy", unknown->getLabelText());
    EXPECT_TRUE(unknown->m_changed);
}

TEST_F(SymbolChoosersTest, ANameInUseIsTakenOnlyWhenTheUserSaysYes)
{
    // Two lanes with one symbol each: rpm is 11 in lane 10 and map is 21 in lane 20, so the
    // collision is found across lanes.
    makeProfile({{symbol("rpm")}, {symbol("map")}});
    showPanels();
    SymbolPanel* panel = symbolPanel(20, 21);
    MVG_SymbolChooserPanel* chooser = nameChooser(panel);
    {
        // Answers and records the message boxes of this block only; the later blocks set up their
        // own.
        ModalRecorder no(wxID_NO);
        chooser->setSymbol("rpm", true);
        ASSERT_EQ(1u, no.shown.size());
        EXPECT_EQ("Symbolname collision", no.shown[0].caption);
        EXPECT_EQ("The selected symbolname is alredy use.\nDo you want to use for this item?", no.shown[0].message);
        EXPECT_TRUE(no.shown[0].style & wxYES_NO);
    }
    // After a refusal the label, the value, the panel and the record must all still agree on map.
    EXPECT_EQ("Manifold pressure", chooser->getLabelText());
    EXPECT_EQ("map", chooser->getVariantValue().GetString());
    EXPECT_EQ("map", panel->getChosenSymbolName());
    EXPECT_EQ("map", (*panel->getRecord())["name"].GetString());
    EXPECT_FALSE(chooser->m_changed);
    // Changes arrive late, so give a wrongly sent one time to show up before checking that there
    // is none.
    EventPump::forMs(20);
    EXPECT_TRUE(m_host->changes.empty());

    {
        // Its own name is no collision.
        ModalRecorder none(wxID_NO);
        EXPECT_TRUE(panel->acceptSymbolName("map"));
        EXPECT_TRUE(none.shown.empty());
    }
    {
        ModalRecorder yes(wxID_YES);
        chooser->setSymbol("rpm", true);
        EXPECT_EQ(1u, yes.shown.size());
    }
    EXPECT_EQ("Engine speed", chooser->getLabelText());
    EXPECT_EQ("rpm", panel->getChosenSymbolName());
    // Taking a name that is in use produces at least two change events, so waiting for the first
    // would be too early.
    EXPECT_TRUE(EventPump::until([this] { return m_host->changes.size() >= 2; }, 2000));
    for (int kind : m_host->changes)
        EXPECT_EQ(1, kind);
}
} // namespace
