// MultiValueGraph, split by concern: the popup menu, its commands and the editors it opens.
#include "viewers/loggraph/MultiValueGraph.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "toolkit/gaugestores/MultiGraphDescManager.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "viewers/loggraph/MVG_EditorLauncherIF.h"
#include "viewers/loggraph/NamedWindows.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include <wx/menu.h>

#include <algorithm>

// Binds on the graph itself rather than on the menu, and keeps the id and handler so that
// disconnectMenuItems() can later name the same binding.
void MultiValueGraph::connectMenuItem(wxMenu* /*menu*/, int id, void (MultiValueGraph::*handler)(wxCommandEvent&))
{
    Bind(wxEVT_MENU, handler, this, id);
    m_menuConnections.emplace_back(id, handler);
}

void MultiValueGraph::disconnectMenuItems()
{
    // Unbind() finds a binding by the same event type, handler, sink and id that Bind() got, hence
    // the stored pairs. The list is emptied afterwards so that no pair is unbound twice.
    for (const auto& connection : m_menuConnections)
        Unbind(wxEVT_MENU, connection.second, this, connection.first);
    m_menuConnections.clear();
}

// Searches node by node and returns the first symbol of that name, so a name used in two nodes
// resolves to the earlier one. The pointer leads into the profile's own arrays: what a caller
// writes through it changes the profile, and it must not be kept once those arrays change. Without
// a profile or a match the result is nullptr.
wxVariantHash* MultiValueGraph::findProfileSymbol(const wxString& name) const
{
    MultiGraphProfile* profile = getProfile();
    if (profile == nullptr)
        return nullptr;
    for (size_t n = 0; n < profile->nodes.GetCount(); ++n)
    {
        wxVariantHashArray& symbols = profile->nodes[n].symbols;
        for (size_t i = 0; i < symbols.GetCount(); ++i)
        {
            // A symbol with no name, or with a null one, is passed over before its value is
            // converted to text.
            const auto found = symbols[i].find("name");
            if (found != symbols[i].end() && !found->second.IsNull() && found->second.MakeString() == name)
                return &symbols[i];
        }
    }
    return nullptr;
}

// The extras are kept under the symbol's record id, not its name, so the name is first resolved
// through the current profile. A name the profile doesn't hold gives an empty hash.
wxVariantHash MultiValueGraph::getSymbolExtras(const wxString& name)
{
    const wxVariantHash* symbol = findProfileSymbol(name);
    if (symbol == nullptr)
        return wxVariantHash();
    return m_symbolExtras[readLong(*symbol, "id", 0)];
}

void MultiValueGraph::OnRightDown(wxMouseEvent& event)
{
    // In edit mode no menu is built, and the skipped event goes on to the next handler.
    if (inEditMode())
    {
        event.Skip();
        return;
    }
    // The menu can live on the stack because PopupMenu() returns only once it is closed. The
    // submenus appended to it belong to it and are deleted with it.
    wxMenu menu;
    fillPopupMenu(&menu);
    PopupMenu(&menu);
    // The chosen command has been handled; the ids of this menu never come again.
    disconnectMenuItems();
}

// Builds one radio item per stored record and fills ids with the way back from menu id to record
// id, which the handler needs because the event carries just the menu id. With current at 7, the
// record whose id is 7 is checked. The caller takes over the returned menu by appending it.
wxMenu* MultiValueGraph::createStoredRecordMenu(const wxVariantHashArray& list, int current,
                                               void (MultiValueGraph::*handler)(wxCommandEvent&),
                                               std::map<int, int>& ids)
{
    // Ids of the previous popup are dropped, so the map describes this menu alone.
    ids.clear();
    auto* records = new wxMenu;
    for (size_t i = 0; i < list.GetCount(); ++i)
    {
        const int id = wxNewId();
        const int recordId = static_cast<int>(readLong(list[i], "id", 0));
        wxMenuItem* item = records->AppendRadioItem(id, readText(list[i], "title"));
        if (recordId == current)
            item->Check(true);
        connectMenuItem(records, id, handler);
        ids[id] = recordId;
    }
    return records;
}

// Builds the whole menu anew for each popup, so its checks and entries follow the present state.
// Items made from data get fresh ids and a binding of their own; the others carry fixed
// MVG_MENU_ID values, which OnPopupMenuCommand() tells apart.
void MultiValueGraph::fillPopupMenu(wxMenu* menu)
{
    // Clears bindings that may be left from an earlier fill, so they don't pile up.
    disconnectMenuItems();
    const bool overTitle = (m_pointerState & MGCS_OVER_SYMBOL_TITLE) != 0;
    if (overTitle)
    {
        // createSymbolMenu() sets m_popupSymbol, which the statistics part further down reads, so
        // this block has to come first. Both run under the same overTitle test.
        menu->AppendSubMenu(createSymbolMenu(), "Select symbol");
        menu->AppendSubMenu(createSymbolDescMenu(), "Select symbol descriptor");
        menu->AppendSeparator();
    }
    // Without a store the two lists stay empty, and the Profiles and Themes submenus still appear,
    // with no items.
    MultiGraphDescManager* store = m_descManager != nullptr ? m_descManager->getMultiGraphDescManager() : nullptr;

    wxVariantHashArray list;
    if (store != nullptr)
        store->getProfileList(list);
    menu->AppendSubMenu(
        createStoredRecordMenu(list, m_profileId, &MultiValueGraph::OnPopupMenuSelectProfile, m_profileMenuIds),
        "Profiles");

    // The array is used again for the themes, so the profiles have to go first.
    list.Clear();
    if (store != nullptr)
        store->getThemeList(list);
    menu->AppendSubMenu(createStoredRecordMenu(list, m_themeId, &MultiValueGraph::OnPopupMenuSelectTheme, m_themeMenuIds),
                        "Themes");

    auto* editors = new wxMenu;
    editors->Append(MVG_MENU_ID_DESC_EDITOR_PROFILE, "Open descriptor editor with the current profile");
    editors->Append(MVG_MENU_ID_DESC_EDITOR_NODE, "Open descriptor editor with the selected node");
    editors->Append(MVG_MENU_ID_DESC_EDITOR_SYMBOL, "Open descriptor editor with the selected symbol");
    editors->AppendSeparator();
    editors->Append(MVG_MENU_ID_THEME_EDITOR, "Open theme editor with the current profile");
    menu->AppendSubMenu(editors, "Editors");

    if (overTitle)
    {
        // The extras supply the title for the captions, while the commands themselves work with
        // m_popupSymbol.
        const wxString title = readText(getSymbolExtras(m_popupSymbol), "e_title");
        menu->AppendSeparator();
        menu->Append(MVG_MENU_ID_SEARCH_SYMBOL, "Search for " + title);
        auto* stats = new wxMenu;
        // The range of this command runs between the cursor and the selection index, so it is
        // offered only while there is a selection.
        if (hasSelection())
            stats->Append(MVG_MENU_ID_STAT_SELECTED, "In selected");
        stats->Append(MVG_MENU_ID_STAT_VISIBLE, "In visible screen");
        stats->Append(MVG_MENU_ID_STAT_WHOLE_LOG, "In whole log");
        menu->AppendSubMenu(stats, "Statistics for " + title);
    }
    menu->Append(MVG_MENU_ID_STAT_ALL_SYMBOLS, "Stat for all symbols in whole log");
    menu->AppendSeparator();

    auto* markers = new wxMenu;
    // Taken by reference because the new menu id is written into the marker record itself.
    // OnPopupMenuShowMarker() looks for it there, so markers need no id map like the other
    // submenus.
    for (auto& kind : m_markers)
    {
        const int id = wxNewId();
        kind.second["popupMenuID"] = static_cast<long>(id);
        wxMenuItem* item = markers->AppendCheckItem(id, readText(kind.second, "title"));
        // True is the fallback for a marker that has no "show" value yet.
        item->Check(readFlag(kind.second, "show", true));
        connectMenuItem(markers, id, &MultiValueGraph::OnPopupMenuShowMarker);
    }
    menu->AppendSubMenu(markers, "Markers");
    menu->AppendSeparator();

    auto* scrollBar = new wxMenu;
    wxMenuItem* caption = scrollBar->AppendRadioItem(MVG_MENU_ID_SCROLLBAR_CAPTION, "Caption");
    wxMenuItem* footer = scrollBar->AppendRadioItem(MVG_MENU_ID_SCROLLBAR_FOOTER, "Footer");
    // 0 stands for the caption and 1 for the footer, the same values OnPopupMenuCommand() stores.
    if (m_scrollBarPos == 0)
        caption->Check(true);
    else if (m_scrollBarPos == 1)
        footer->Check(true);
    menu->AppendSubMenu(scrollBar, "Scrollbar position");
}

namespace
{
// The menu that takes the next item of a group: GTK shows no column breaks, so each run of
// the column size goes into a submenu of its own, labelled by its first and last item.
class MenuColumns
{
public:
    // Splitting starts only above the column size. If that were 10, a group of 10 would stay flat
    // and one of 11 would get two submenus.
    MenuColumns(wxMenu* group, size_t count) : m_group(group), m_split(count > MultiValueGraph::kMenuColumnItems) {}

    // Has to be called with indexes rising from 0 without gaps: a new submenu starts only at a
    // multiple of the column size, and the calls in between return the one made last. The labels
    // must cover the whole group, since the caption names an item that is yet to be added.
    wxMenu* menuFor(size_t index, const std::vector<wxString>& labels)
    {
        if (!m_split)
            return m_group;
        if (index % MultiValueGraph::kMenuColumnItems == 0)
        {
            // Capped at the end of the list for a last column that isn't full. With a column size
            // of 10 and 25 labels, index 20 gives min(25, 30) - 1 = 24, so the caption joins
            // labels 20 and 24.
            const size_t last = std::min(labels.size(), index + MultiValueGraph::kMenuColumnItems) - 1;
            m_column = new wxMenu;
            m_group->AppendSubMenu(m_column, labels[index] + " - " + labels[last]);
        }
        return m_column;
    }

private:
    wxMenu* m_group;
    bool m_split;
    // Null until index 0 is asked for in a split group; the group menu owns the submenu.
    wxMenu* m_column = nullptr;
};
}

// Offers the symbols and flags that can replace the one under the pointer, one submenu per group.
// The choice is carried out by OnPopupMenuSelectSymbol(), through m_symbolMenuIds.
wxMenu* MultiValueGraph::createSymbolMenu()
{
    // Stored now because the pointer moves away while the user chooses, and the handlers must
    // still know which title was clicked.
    m_popupSymbol = symbolTitleAt(ScreenToClient(wxGetMousePosition()));
    m_symbolMenuIds.clear();
    auto* menu = new wxMenu;
    // Remembers the latest item that matches and checks it at the very end, so a symbol listed in
    // several groups is ticked in one place only.
    wxMenuItem* current = nullptr;
    if (m_descManager != nullptr)
    {
        wxArrayString groups;
        m_descManager->getSymbolGroups(groups);
        // Groups are shown in text order, while the symbols inside keep the order the manager
        // gives.
        groups.Sort();
        for (const wxString& group : groups)
        {
            std::vector<GaugeSymbolRecord> symbols;
            m_descManager->getSymbolsOfGroup(group, symbols);
            // Collected before the items are added, since a column caption needs the title of its
            // last item in advance.
            std::vector<wxString> labels;
            for (const GaugeSymbolRecord& symbol : symbols)
                labels.push_back(symbol.title);
            auto* sub = new wxMenu;
            MenuColumns columns(sub, symbols.size());
            for (size_t j = 0; j < symbols.size(); ++j)
            {
                const int id = wxNewId();
                wxMenuItem* item = columns.menuFor(j, labels)->AppendCheckItem(id, symbols[j].title);
                // The map keeps the name, not the displayed title, because the name is what gets
                // written to the profile.
                m_symbolMenuIds[id] = symbols[j].name;
                if (symbols[j].name == m_popupSymbol)
                    current = item;
                connectMenuItem(sub, id, &MultiValueGraph::OnPopupMenuSelectSymbol);
            }
            menu->AppendSubMenu(sub, group);
        }
        auto* flags = new wxMenu;
        QuorFlagDescManager* flagStore = m_descManager->getFlagDescManager();
        if (flagStore != nullptr)
        {
            // Flags are matched to their group by the group's title, as that is what a flag
            // descriptor records.
            std::map<wxString, std::vector<wxString>> byGroup;
            std::vector<wxString> groupTitles;
            for (size_t i = 0; i < flagStore->getGroups().GetCount(); ++i)
            {
                groupTitles.push_back(readText(flagStore->getGroups()[i], "title"));
                // Indexing alone creates an empty entry, so a group without flags is still known
                // and shown.
                byGroup[groupTitles.back()];
            }
            std::vector<std::pair<wxString, wxString>> names;
            for (const auto& flag : flagStore->getDescriptors())
                names.emplace_back(flag.first, readText(flag.second.properties, "group_title"));
            // Pairs compare by flag name first, so each group receives its flags already in name
            // order.
            std::sort(names.begin(), names.end());
            for (const auto& flag : names)
            {
                const auto group = byGroup.find(flag.second);
                // A flag whose group title isn't among the store's groups is left out of the menu.
                if (group != byGroup.end())
                    group->second.push_back(flag.first);
            }
            for (const wxString& title : groupTitles)
            {
                auto* sub = new wxMenu;
                const std::vector<wxString>& members = byGroup[title];
                MenuColumns columns(sub, members.size());
                for (size_t j = 0; j < members.size(); ++j)
                {
                    const int id = wxNewId();
                    wxMenuItem* item = columns.menuFor(j, members)->AppendCheckItem(id, members[j]);
                    m_symbolMenuIds[id] = members[j];
                    if (members[j] == m_popupSymbol)
                        current = item;
                    connectMenuItem(sub, id, &MultiValueGraph::OnPopupMenuSelectSymbol);
                }
                // Two flag groups of one title show once.
                byGroup[title].clear();
                flags->AppendSubMenu(sub, title);
            }
        }
        menu->AppendSubMenu(flags, "Flags");
    }
    if (current != nullptr)
        current->Check(true);
    return menu;
}

// Lists the descriptors that can draw the clicked symbol, judged by equal type. Without a
// descriptor manager the menu is returned empty.
wxMenu* MultiValueGraph::createSymbolDescMenu()
{
    // Determined here again, so this menu doesn't depend on createSymbolMenu() having run.
    m_popupSymbol = symbolTitleAt(ScreenToClient(wxGetMousePosition()));
    m_symbolDescMenuIds.clear();
    auto* menu = new wxMenu;
    if (m_descManager == nullptr)
        return menu;
    const wxString type = m_descManager->getSymbolType(m_popupSymbol);
    const wxVariantHash* entry = findProfileSymbol(m_popupSymbol);
    const long current = entry != nullptr ? readLong(*entry, "gaugedesc_id", -1) : -1;
    for (QUORGaugeDesc* descriptor : *m_descManager->getDescriptors())
    {
        if (descriptor == nullptr || descriptor->getType() != type)
            continue;
        const int id = wxNewId();
        // The descriptor holds its id as a real number; it is turned into a long to be compared
        // with the profile's value.
        const long descriptorId = static_cast<long>(descriptor->getReal("id"));
        wxMenuItem* item = menu->AppendRadioItem(id, descriptor->getName());
        m_symbolDescMenuIds[id] = descriptorId;
        // The presence of "gaugedesc_id" is tested as well, because current is also -1 when the
        // symbol has none. A descriptor with the id -1 would otherwise be ticked for a symbol
        // without a choice.
        if (entry != nullptr && entry->find("gaugedesc_id") != entry->end() && descriptorId == current)
            item->Check(true);
        connectMenuItem(menu, id, &MultiValueGraph::OnPopupMenuSelectSymbolDesc);
    }
    return menu;
}

// Switches the graph to another stored profile and records the choice with the gauge group. An
// unknown id or the profile already shown changes nothing, which spares a needless reload.
void MultiValueGraph::OnPopupMenuSelectProfile(wxCommandEvent& event)
{
    const auto found = m_profileMenuIds.find(event.GetId());
    if (found == m_profileMenuIds.end() || found->second == m_profileId)
        return;
    // Comes before m_profileId changes, so the release still runs under the old profile's id.
    releaseProfileSymbols();
    m_profileId = found->second;
    // The new profile's symbols haven't been requested yet, so the flag must not carry over.
    m_symbolsRequested = false;
    if (m_manager != nullptr)
    {
        m_manager->setViewersChanged();
        m_manager->purgeViewers();
    }
    // The group keeps its descriptor as text, so profile 12 is stored as "12".
    const wxString text = wxString::Format("%i", m_profileId);
    getGroupProperties().descriptor = text;
    if (m_groupManager != nullptr)
    {
        // A failure to store the choice is logged and goes no further: the graph already has the
        // new id and still reaches resetView().
        try
        {
            m_groupManager->setGaugeDescriptor(getGroupProperties().id, text);
        }
        catch (const std::exception& error)
        {
            Logger::logMessage(0, "MultiValueGraph::OnPopupMenuSelectProfile() in line:%d %s", __LINE__,
                               error.what());
        }
    }
    resetView();
}

// Works like the profile change, but leaves symbols and viewers alone, since the profile stays the
// same.
void MultiValueGraph::OnPopupMenuSelectTheme(wxCommandEvent& event)
{
    const auto found = m_themeMenuIds.find(event.GetId());
    if (found == m_themeMenuIds.end() || found->second == m_themeId)
        return;
    m_themeId = found->second;
    const wxString text = wxString::Format("%i", m_themeId);
    getGroupProperties().theme = text;
    if (m_groupManager != nullptr)
    {
        try
        {
            m_groupManager->updateGaugeTheme(getGroupProperties().id, text);
        }
        catch (const std::exception& error)
        {
            Logger::logMessage(0, "MultiValueGraph::OnPopupMenuSelectTheme() in line:%d %s", __LINE__, error.what());
        }
    }
    resetView();
}

// Replaces the clicked symbol in place: its profile entry gets a new name and keeps its id and
// node. Choosing the same symbol again does nothing.
void MultiValueGraph::OnPopupMenuSelectSymbol(wxCommandEvent& event)
{
    const auto found = m_symbolMenuIds.find(event.GetId());
    if (found == m_symbolMenuIds.end() || found->second == m_popupSymbol)
        return;
    // Looked up by the old name, so this has to happen before the entry is renamed.
    wxVariantHash* entry = findProfileSymbol(m_popupSymbol);
    if (entry == nullptr)
        return;
    // Released while the entry still has its old name; after the renaming the old symbol could no
    // longer be found through the profile.
    releaseProfileSymbols();
    (*entry)["name"] = found->second;
    // The descriptor was picked for the old symbol and its type, which the new one may not share.
    // Without the key, createSymbolDescMenu() ticks no descriptor as the chosen one.
    entry->erase("gaugedesc_id");
    // A found menu id means the descriptor manager was there when the menu was built, as the map
    // is filled only in that case.
    if (MultiGraphDescManager* store = m_descManager->getMultiGraphDescManager())
        store->UpdateSymbol(*entry);
    // The changed profile names a symbol that hasn't been requested, so the request has to be made
    // again.
    m_symbolsRequested = false;
    if (m_manager != nullptr)
    {
        m_manager->setViewersChanged();
        m_manager->purgeViewers();
    }
    resetView();
}

// Assigns another descriptor to the clicked symbol in the profile and passes the entry to the
// store. The symbol itself stays, so nothing is released or requested again.
void MultiValueGraph::OnPopupMenuSelectSymbolDesc(wxCommandEvent& event)
{
    const auto found = m_symbolDescMenuIds.find(event.GetId());
    if (found == m_symbolDescMenuIds.end())
    {
        Logger::logMessage(0, "MultiValueGraph::OnPopupMenuSelectSymbolDesc() in line:%d symbol id not found. menuid=%i",
                           __LINE__, event.GetId());
        return;
    }
    wxVariantHash* entry = findProfileSymbol(m_popupSymbol);
    if (entry == nullptr)
        return;
    (*entry)["gaugedesc_id"] = found->second;
    if (MultiGraphDescManager* store = m_descManager->getMultiGraphDescManager())
        store->UpdateSymbol(*entry);
    resetView();
}

void MultiValueGraph::OnPopupMenuShowMarker(wxCommandEvent& event)
{
    for (auto& kind : m_markers)
    {
        // The -1 fallback keeps a marker that has had no menu item from matching, as wxNewId()
        // doesn't hand out that value.
        if (readLong(kind.second, "popupMenuID", -1) == event.GetId())
        {
            kind.second["show"] = event.IsChecked();
            // Markers are only shown or hidden, so a redraw is enough and the view isn't reset.
            requestRedraw();
            return;
        }
    }
}

// Serves the items with fixed ids. The symbol commands rely on m_popupSymbol as it was set when
// the menu was built.
void MultiValueGraph::OnPopupMenuCommand(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case MVG_MENU_ID_DESC_EDITOR_PROFILE:
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_ALL));
        break;
    case MVG_MENU_ID_DESC_EDITOR_NODE:
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_NODE));
        break;
    case MVG_MENU_ID_DESC_EDITOR_SYMBOL:
        openDescEditor(static_cast<int>(MVG_DESC_EDITOR_SYMBOL));
        break;
    case MVG_MENU_ID_THEME_EDITOR:
        openThemeEditor();
        break;
    case MVG_MENU_ID_SEARCH_SYMBOL:
        searchInLog(m_popupSymbol);
        break;
    case MVG_MENU_ID_STAT_SELECTED:
        // The selection may have been drawn in either direction, so the bounds are put in order: a
        // cursor at 80 and a selection index at 120 give 80 to 120, and so does the reverse.
        startSymbolStat(static_cast<unsigned>(std::min(m_cursorIdx, m_selectionIdx)),
                        static_cast<unsigned>(std::max(m_cursorIdx, m_selectionIdx)), "In selected:");
        break;
    case MVG_MENU_ID_STAT_VISIBLE:
        startSymbolStat(static_cast<unsigned>(firstVisibleIndex()), static_cast<unsigned>(lastVisibleIndex()),
                        "In visible screen:");
        break;
    case MVG_MENU_ID_STAT_WHOLE_LOG:
        startSymbolStat(0, static_cast<unsigned>(recordCount() - 1), "In whole log:");
        break;
    case MVG_MENU_ID_STAT_ALL_SYMBOLS:
        startAllSymbolStat();
        break;
    case MVG_MENU_ID_SCROLLBAR_CAPTION:
        m_scrollBarPos = 0;
        resetView();
        break;
    case MVG_MENU_ID_SCROLLBAR_FOOTER:
        m_scrollBarPos = 1;
        resetView();
        break;
    default:
        break;
    }
}

// Returns nullptr in two cases, and callers stop on both: the editor is already open and just gets
// the focus, or no launcher is available, which is logged under the caller's name.
MVG_EditorLauncherIF* MultiValueGraph::launcherForEditor(const char* windowName, const char* caller)
{
    if (wxWindow* open = findNamedWindow(windowName))
    {
        open->SetFocus();
        return nullptr;
    }
    QuorContext* context = QuorContext::getInstance();
    // A dynamic_cast of a null pointer gives null, so a missing context, a missing object and one
    // of another type all end in the single check below.
    auto* launcher =
        dynamic_cast<MVG_EditorLauncherIF*>(context != nullptr ? context->getObject("MVG_EditorLauncherIF") : nullptr);
    if (launcher == nullptr)
        Logger::logMessage(0, "MultiValueGraph::%s() in line:%d no editor launcher", caller, __LINE__);
    return launcher;
}

void MultiValueGraph::openDescEditor(QUORGaugeDesc* descriptor)
{
    if (descriptor != nullptr)
    {
        Logger::logMessage(0, "MultiValueGraph: descriptor editor requested for %s", descriptor->getName());
        return;
    }
    openDescEditor(static_cast<int>(MVG_DESC_EDITOR_ALL));
}

// The scope decides which ids the editor receives. For symbol 42 in node 7, MVG_DESC_EDITOR_ALL
// passes 0 and 0, MVG_DESC_EDITOR_NODE passes 7 and 0, and MVG_DESC_EDITOR_SYMBOL passes 7 and 42.
void MultiValueGraph::openDescEditor(int scope)
{
    MVG_EditorLauncherIF* launcher = launcherForEditor(kDescEditorName, "openDescEditor");
    if (launcher == nullptr)
        return;
    long nodeId = 0;
    long symbolId = 0;
    // Goes by m_hoverSymbol, not m_popupSymbol, because the editor items are offered even when no
    // title was clicked. If the profile has no such symbol, both ids stay 0.
    if (const wxVariantHash* entry = findProfileSymbol(m_hoverSymbol))
    {
        if (scope == MVG_DESC_EDITOR_NODE || scope == MVG_DESC_EDITOR_SYMBOL)
            nodeId = readLong(*entry, "node_id", 0);
        if (scope == MVG_DESC_EDITOR_SYMBOL)
            symbolId = readLong(*entry, "id", 0);
    }
    wxWindow* editor = launcher->openDescEditor(this, m_descManager, m_profileId, nodeId, symbolId, this);
    // Registered under the name launcherForEditor() searches for, so that a later request can
    // focus this window instead of opening a second one.
    registerNamedWindow(kDescEditorName, editor);
}

void MultiValueGraph::openThemeEditor()
{
    MVG_EditorLauncherIF* launcher = launcherForEditor(kThemeEditorName, "openThemeEditor");
    if (launcher == nullptr)
        return;
    // Uses the theme editor's own window name, so it can be open alongside the descriptor editor.
    registerNamedWindow(kThemeEditorName, launcher->openThemeEditor(this, m_descManager, m_themeId, this));
}
