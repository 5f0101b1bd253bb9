#include "tools/firmware/PatchUiDesc.h"

#include <wx/combobox.h>
#include <wx/gbsizer.h>

#include <algorithm>
#include <vector>

PatchUiDesc::PatchUiDesc(const PatchFileList* files) : m_files(files)
{
}

void PatchUiDesc::createControls(wxWindow* parent, wxGridBagSizer* sizer, int row)
{
    const wxSize size(kMinWidth, -1);
    m_unit = new wxComboBox(parent, ID_UNIT, wxString(), wxDefaultPosition, size, 0, nullptr, wxCB_READONLY);
    m_type = new wxComboBox(parent, ID_TYPE, wxString(), wxDefaultPosition, size, 0, nullptr, wxCB_READONLY);
    m_rRef = new wxComboBox(parent, ID_RREF, wxString(), wxDefaultPosition, size, 0, nullptr,
                            wxCB_READONLY | wxCB_SORT);
    m_aRef = new wxComboBox(parent, ID_AREF, wxString(), wxDefaultPosition, size, 0, nullptr,
                            wxCB_READONLY | wxCB_SORT);
    fitWidths();
    sizer->Add(m_unit, wxGBPosition(row, 1), wxDefaultSpan, wxALL, 5);
    sizer->Add(m_type, wxGBPosition(row, 2), wxDefaultSpan, wxALL, 5);
    sizer->Add(m_rRef, wxGBPosition(row, 3), wxDefaultSpan, wxALL, 5);
    sizer->Add(m_aRef, wxGBPosition(row, 4), wxDefaultSpan, wxALL, 5);
    // Bound on the lists themselves: every row uses the same four ids on one parent.
    for (wxComboBox* combo : {m_unit, m_type, m_rRef})
        combo->Bind(wxEVT_TEXT, &PatchUiDesc::OnChoiceChanged, this);
    m_enabled = false;
}

void PatchUiDesc::fitWidths()
{
    if (!m_unit)
        return;
    // 55 pixels do not hold GTK's arrow beside a text; a width from the files, not from the
    // entries on offer, stays while the choices cascade.
    std::vector<wxString> units{PatchFileDesc::celsiusText(), PatchFileDesc::fahrenheitText()};
    std::vector<wxString> types, rRefs, aRefs;
    if (m_files)
        for (const auto& file : *m_files)
            if (file)
            {
                types.push_back(file->m_type);
                rRefs.push_back(file->m_rRef);
                aRefs.push_back(file->m_aRef);
            }
    const std::pair<wxComboBox*, const std::vector<wxString>*> lists[] = {
        {m_unit, &units}, {m_type, &types}, {m_rRef, &rRefs}, {m_aRef, &aRefs}};
    for (const auto& list : lists)
    {
        int widest = 0;
        for (const wxString& text : *list.second)
            widest = std::max(widest, list.first->GetTextExtent(text).x);
        list.first->SetMinSize(wxSize(std::max(kMinWidth, list.first->GetSizeFromTextSize(widest).x), -1));
    }
}

void PatchUiDesc::OnChoiceChanged(wxCommandEvent& event)
{
    if (!m_refreshing)
        refreshChoices(event.GetId());
}

template <typename Value, typename Match>
void PatchUiDesc::refill(wxComboBox* combo, Value value, Match match)
{
    const wxString previous = combo->GetValue();
    combo->Clear();
    if (m_files)
    {
        for (const auto& file : *m_files)
            if (file && match(*file))
                appendIfMissing(value(*file), combo);
    }
    const int kept = previous.empty() ? wxNOT_FOUND : combo->FindString(previous);
    if (kept != wxNOT_FOUND)
        combo->SetSelection(kept);
    else if (combo->GetCount() > 0)
        combo->SetSelection(0);
}

void PatchUiDesc::refreshChoices(int id)
{
    if (!m_unit)
        return;
    const bool outer = !m_refreshing;
    m_refreshing = true;
    if (id == ID_UNIT)
    {
        const wxString unit = m_unit->GetValue();
        refill(m_type, [](const PatchFileDesc& f) { return f.m_type; },
               [&](const PatchFileDesc& f) { return f.getUnitText() == unit; });
        enableIfChoices(m_type);
        id = ID_TYPE;
    }
    if (id == ID_TYPE)
    {
        const wxString unit = m_unit->GetValue();
        const wxString type = m_type->GetValue();
        refill(m_rRef, [](const PatchFileDesc& f) { return f.m_rRef; },
               [&](const PatchFileDesc& f) { return f.getUnitText() == unit && f.m_type == type; });
        id = ID_RREF;
    }
    if (id == ID_RREF)
    {
        const wxString unit = m_unit->GetValue();
        const wxString type = m_type->GetValue();
        const wxString rRef = m_rRef->GetValue();
        refill(m_aRef, [](const PatchFileDesc& f) { return f.m_aRef; },
               [&](const PatchFileDesc& f) {
                   return f.getUnitText() == unit && f.m_type == type && f.m_rRef == rRef;
               });
    }
    enableIfChoices(m_unit);
    if (outer)
        m_refreshing = false;
}

void PatchUiDesc::fillUnits()
{
    if (!m_unit)
        return;
    if (m_files)
    {
        for (const auto& file : *m_files)
            if (file)
                appendIfMissing(file->getUnitText(), m_unit);
    }
    if (m_unit->GetCount() > 0)
        m_unit->SetSelection(0);
    refreshChoices(ID_UNIT);
}

void PatchUiDesc::setUnits(int flags)
{
    if (!m_unit)
        return;
    // Emptying the list fires its change event; a cascade from an empty unit would drop the
    // choices to its right that the new unit still allows.
    const bool refreshing = m_refreshing;
    m_refreshing = true;
    m_unit->Clear();
    if (flags & 2)
        m_unit->Append(PatchFileDesc::fahrenheitText());
    if (flags & 1)
        m_unit->Append(PatchFileDesc::celsiusText());
    if (m_unit->GetCount() > 0)
        m_unit->SetSelection(0);
    m_refreshing = refreshing;
    refreshChoices(ID_UNIT);
}

bool PatchUiDesc::select(const PatchFileDesc* record)
{
    if (!m_unit || !record || !record->m_valid || !m_files)
        return false;
    bool listed = false;
    for (const auto& file : *m_files)
        listed = listed || (file && *file == *record);
    if (!listed)
        return false;
    m_unit->SetStringSelection(record->getUnitText());
    refreshChoices(ID_UNIT);
    m_type->SetStringSelection(record->m_type);
    refreshChoices(ID_TYPE);
    m_rRef->SetStringSelection(record->m_rRef);
    refreshChoices(ID_RREF);
    m_aRef->SetStringSelection(record->m_aRef);
    return true;
}

void PatchUiDesc::setEnabled(bool enabled)
{
    if (!m_unit)
        return;
    for (wxComboBox* combo : {m_unit, m_type, m_rRef, m_aRef})
        combo->Enable(enabled);
    m_enabled = enabled;
    if (enabled)
    {
        enableIfChoices(m_type);
        enableIfChoices(m_unit);
    }
}

void PatchUiDesc::enableIfChoices(wxComboBox* combo)
{
    if (m_enabled && combo)
        combo->Enable(combo->GetCount() >= 2);
}

bool PatchUiDesc::appendIfMissing(const wxString& text, wxComboBox* combo)
{
    if (!combo || combo->FindString(text) != wxNOT_FOUND)
        return false;
    combo->Append(text);
    return true;
}

PatchFileDesc* PatchUiDesc::getSelected() const
{
    if (!m_enabled || !m_unit || !m_files)
        return nullptr;
    PatchFileDesc key;
    key.m_rRef = m_rRef->GetValue();
    key.m_aRef = m_aRef->GetValue();
    key.m_type = m_type->GetValue();
    key.m_celsius = m_unit->GetValue() == PatchFileDesc::celsiusText();
    for (const auto& file : *m_files)
        if (file && *file == key)
            return file.get();
    return nullptr;
}
