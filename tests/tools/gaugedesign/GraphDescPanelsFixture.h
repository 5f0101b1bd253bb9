/*
 * Builds the surroundings that node and symbol panels need, without the real editor frame or a
 * database file. SetUp fills a store with symbols, records and descriptors and puts a model for
 * profile 1 on top of it. A test then calls makeProfile to create the lanes and showPanels to give
 * each lane a panel in the host frame, in that order, because the panels are built from the
 * profile's nodes. What the panels cause is read back from the recorders: lookups in the store,
 * calls on the graph, change events in the host. TearDown removes the frame before the model its
 * panels use.
 */
#pragma once

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "tools/gaugedesign/MVG_DescEditorIF.h"
#include "tools/gaugedesign/NodePanel.h"
#include "tools/gaugedesign/SymbolPanel.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_DescManager.h"
#include "viewers/loggraph/MVG_GraphIF.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The descriptor store in memory, with its multi-graph store, that records what the
// descriptor choosers ask of its database.
class GraphPanelsStore : public GaugeDescManager
{
public:
    // Gives the inherited member a fresh multi-graph store with its symbol fields set up, so
    // profiles can be put in directly with setProfile.
    explicit GraphPanelsStore(MTConfigData* data) : GaugeDescManager(data)
    {
        multiGraphDescManager = std::make_unique<MultiGraphDescManager>();
        multiGraphDescManager->InitSymbolFields();
    }
    // Answers the same value for whatever symbol and column is asked, and notes the pair so a test
    // can check the question itself.
    wxVariant GetGaugeDescFieldBySymbolName(const wxString& symbolName, const wxString& column) override
    {
        fieldLookups.emplace_back(symbolName, column);
        return defaultDescriptorId;
    }
    std::vector<std::pair<wxString, wxString>> fieldLookups;
    // A null variant until a test sets it, which is then the answer to each lookup.
    wxVariant defaultDescriptorId;
};

// Counts and collects the calls made on the graph and does nothing else. The descriptors in
// dialogs are plain pointers that this class never deletes.
class RecordingGraph : public MVG_GraphIF
{
public:
    void resetProfileSymbols() override { ++reloads; }
    void resetView() override { ++rebuilds; }
    void openDescEditor(QUORGaugeDesc* descriptor) override { dialogs.push_back(descriptor); }
    int reloads = 0;
    int rebuilds = 0;
    std::vector<QUORGaugeDesc*> dialogs;
};

// Stands in for the editor frame: node panels stacked in a column followed by two more
// items, as the frame lays them out, and every change notice that reaches it.
class GraphPanelsHost : public wxFrame, public MVG_DescEditorIF
{
public:
    explicit GraphPanelsHost(MVG_DescManager* model)
        : wxFrame(nullptr, wxID_ANY, "graph descriptors", wxPoint(0, 0), wxSize(1000, 700))
        , m_model(model)
    {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        // These two items, the spacer and the button, must stay last: appendNodePanel counts back
        // over exactly two.
        sizer->AddStretchSpacer(1);
        sizer->Add(new wxButton(this, wxID_ANY, "Apply"), 0, wxALL, 2);
        SetSizer(sizer);
        Bind(DESC_CHANGE_EVENT, [this](wxCommandEvent& event) { changes.push_back(event.GetInt()); });
    }
    // The children cannot be left to the wxFrame destructor: by then the panels map and this
    // class's overrides are gone, and forgetNodePanel could no longer be served.
    ~GraphPanelsHost() override
    {
        // The panels ask for this frame while they go.
        DestroyChildren();
    }

    NodePanel* appendNodePanel(MultiGraphNode* node)
    {
        auto* panel = new NodePanel(this, wxID_ANY, node, m_model);
        panel->createControls();
        // Inserts just before the spacer. With no panels the sizer has 2 items and the index is 0;
        // with one panel it has 3 and the index is 1.
        GetSizer()->Insert(GetSizer()->GetItemCount() - 2, panel, 0, wxEXPAND | wxALL, 2);
        panels[panel->getNodeId()] = panel;
        GetSizer()->Layout();
        return panel;
    }
    // Kind 4 puts the new panel below the reference, other kinds above it. With the reference at
    // index 1, kind 4 inserts at 2 and the rest at 1, which pushes the reference down.
    void addNodePanel(MultiGraphNode* node, int kind, NodePanel* reference) override
    {
        auto* panel = new NodePanel(this, wxID_ANY, node, m_model);
        panel->createControls();
        wxSizer* sizer = GetSizer();
        // Stays 0 when the reference is not in the sizer, so the new panel then lands at or near
        // the top.
        int position = 0;
        for (size_t i = 0; i < sizer->GetItemCount(); ++i)
            if (sizer->GetItem(i)->GetWindow() == reference)
                position = static_cast<int>(i);
        sizer->Insert(static_cast<size_t>(kind == 4 ? position + 1 : position), panel, 0, wxEXPAND | wxALL, 2);
        panels[panel->getNodeId()] = panel;
        sizer->Layout();
    }
    void forgetNodePanel(long nodeId, NodePanel* panel) override
    {
        const auto found = panels.find(nodeId);
        // The entry is erased only if it still points to this panel. If a newer panel has taken
        // over the node id, the old one's leaving must not remove it.
        if (found != panels.end() && found->second == panel)
            panels.erase(found);
    }
    // The node panels in sizer order.
    std::vector<NodePanel*> order() const
    {
        std::vector<NodePanel*> shown;
        // The spacer has no window and the button is no NodePanel, so the cast gives null for both
        // and they are left out.
        for (wxSizerItem* item : GetSizer()->GetChildren())
            if (auto* panel = wxDynamicCast(item->GetWindow(), NodePanel))
                shown.push_back(panel);
        return shown;
    }

    // Finds panels by node id but does not own them; they are children of the frame.
    std::map<long, NodePanel*> panels;
    std::vector<int> changes;

private:
    MVG_DescManager* m_model;
};

// Ends the colour dialog with the result and remembers the colour it started with. The
// toolkit's dialog then gives back the colour it was started with, without its alpha.
class ColourDialogAnswer : public wxModalDialogHook
{
public:
    // Registered for as long as the object lives, so a test limits the effect by the scope it
    // declares it in.
    explicit ColourDialogAnswer(int result) : m_result(result) { Register(); }
    ~ColourDialogAnswer() override { Unregister(); }
    wxColour started;
    int shown = 0;

protected:
    // Called before a modal dialog appears. A result other than wxID_NONE is returned to the
    // caller at once and the dialog is not shown. The count covers dialogs of every kind, while
    // started changes only for a colour dialog.
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        if (auto* colours = dynamic_cast<wxColourDialog*>(dialog))
            started = colours->GetColourData().GetColour();
        return m_result;
    }
    void Exit(wxDialog*) override {}

private:
    int m_result;
};

// A description with four symbols, their table entries and gauge descriptors, flags, and
// profile 1 of the multi-graph store made of the lanes a test asks for.
class GraphDescPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store is given the address of m_data, so the symbols are put there first.
        for (const char* name : {"rpm", "map", "afr", "egt"})
            m_data.addSymbol(Symbol::newConstant(name, 0, 0));
        m_store = std::make_unique<GraphPanelsStore>(&m_data);
        m_store->setSymbolRecord({"rpmType", "rpm", "Engine speed", "Engine"});
        m_store->setSymbolRecord({"mapType", "map", "Manifold pressure", "Engine"});
        m_store->setSymbolRecord({"afrType", "afr", "Air fuel ratio", "Fuel"});
        m_store->setSymbolRecord({"egtType", "egt", "Exhaust temperature", "Exhaust"});
        m_store->getFlagDescManager()->addGroup("Status");
        m_store->getFlagDescManager()->addFlag("running", "Status");
        // rpmType has two descriptors, 3 and 7, mapType has one, and the types of afr and egt have
        // none, so tests can cover a choice, a single match and no match.
        addDescriptor(3, "RPM coarse", "rpmType");
        addDescriptor(5, "MAP", "mapType");
        addDescriptor(7, "RPM fine", "rpmType");
        // The profile number must match the one makeProfile stores under.
        m_model = std::make_unique<MVG_DescManager>(m_store.get(), 1);
        m_model->setGraph(&m_graph);
    }
    void TearDown() override
    {
        if (m_host)
            m_host->Destroy();
        // The frame is deleted only when events are pumped, and its panels still refer to the
        // model, so the model is reset after this.
        EventPump::forMs(20);
        m_model.reset();
    }

    void addDescriptor(long id, const wxString& name, const wxString& type)
    {
        auto* descriptor = new QUORGaugeDesc;
        descriptor->m_properties["id"] = id;
        descriptor->setName(name);
        descriptor->setType(type);
        m_store->getDescriptors()->push_back(descriptor);
    }

    // Only the name is set. A test may add other properties, but makeProfile overwrites id,
    // node_id and ordernum.
    static wxVariantHash symbol(const wxString& name)
    {
        wxVariantHash entry;
        entry["name"] = name;
        return entry;
    }

    // Lanes 10, 20, ... with the given entries; ids lane id + 1, + 2, ...
    void makeProfile(const std::vector<std::vector<wxVariantHash>>& lanes)
    {
        auto* profile = new MultiGraphProfile;
        profile->id = 1;
        for (size_t lane = 0; lane < lanes.size(); ++lane)
        {
            MultiGraphNode node;
            // Lane index 1 gets id 20, and its second entry gets 22. More than ten entries in a
            // lane would repeat ids of the next one: the eleventh of lane 10 is 21.
            const long laneId = static_cast<long>(lane + 1) * 10;
            node.properties["id"] = laneId;
            node.properties["ordernum"] = static_cast<long>(lane + 1);
            node.properties["profile_id"] = 1L;
            node.properties["flagdisplayratio"] = 0.333;
            node.properties["title"] = wxString::Format("Lane %ld", laneId);
            long number = 0;
            // Taken by value, so the ids are written to a copy and the caller's lanes stay as they
            // were.
            for (wxVariantHash entry : lanes[lane])
            {
                ++number;
                entry["id"] = laneId + number;
                entry["node_id"] = laneId;
                entry["ordernum"] = number;
                node.symbols.Add(entry);
            }
            profile->nodes.Add(node);
        }
        m_store->getMultiGraphDescManager()->setProfile(profile, 1);
    }

    // The host frame with one node panel per lane, shown.
    void showPanels()
    {
        // Needs makeProfile first, since the lanes are read from profile 1.
        m_host = new GraphPanelsHost(m_model.get());
        MultiGraphProfile* current = profile();
        for (size_t i = 0; i < current->nodes.GetCount(); ++i)
            m_host->appendNodePanel(&current->nodes[i]);
        m_host->Show();
        EventPump::forMs(30);
    }

    MultiGraphProfile* profile() { return m_store->getMultiGraphDescManager()->getProfile(1); }
    // at() throws for an unknown lane, where operator[] would add a null panel to the map.
    NodePanel* nodePanel(long laneId) { return m_host->panels.at(laneId); }
    SymbolPanel* symbolPanel(long laneId, long symbolId) { return nodePanel(laneId)->getSymbolPanels().at(symbolId); }

    // The symbol panels of a node panel in its sizer's order.
    static std::vector<long> panelOrder(NodePanel* node)
    {
        // Reads the order on screen, while symbolOrder reads the order in the stored profile. A
        // move should be checked in both.
        std::vector<long> ids;
        for (wxSizerItem* item : node->GetSizer()->GetChildren())
            if (auto* panel = wxDynamicCast(item->GetWindow(), SymbolPanel))
                ids.push_back(panel->getSymbolId());
        return ids;
    }
    std::vector<long> symbolOrder(size_t laneIndex)
    {
        std::vector<long> ids;
        const wxVariantHashArray& symbols = profile()->nodes[laneIndex].symbols;
        for (size_t i = 0; i < symbols.GetCount(); ++i)
            ids.push_back(MVG_DescManager::longValue(symbols[i], "id"));
        return ids;
    }

    // A click as the button sends it.
    static void click(wxWindow* button)
    {
        // ProcessEvent runs the handlers before it returns, and an event not handled by the button
        // goes on to its parents, so results can be checked right after the call.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static wxWindow* childById(wxWindow* parent, int id)
    {
        // Looks at direct children only and gives null if none has the id.
        for (wxWindow* child : parent->GetChildren())
            if (child->GetId() == id)
                return child;
        return nullptr;
    }

    // Declared before the store and the model that point to it, so it outlives both; the graph
    // likewise outlives the model.
    MTConfigData m_data;
    std::unique_ptr<GraphPanelsStore> m_store;
    RecordingGraph m_graph;
    std::unique_ptr<MVG_DescManager> m_model;
    // Null until showPanels runs, which TearDown allows for. Not a smart pointer, because a frame
    // deletes itself after Destroy().
    GraphPanelsHost* m_host = nullptr;
};
