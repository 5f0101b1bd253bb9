#include "parsers/MTConfigData.h"

namespace
{
MTConfigData* g_global = nullptr;

template <typename T>
void destroyAll(std::map<wxString, T*>& descriptors)
{
    for (auto& entry : descriptors)
        delete entry.second;
    descriptors.clear();
}
}

MTConfigData::~MTConfigData()
{
    rebuildIndexes();
    if (g_global == this)
        g_global = nullptr;
}

MTConfigData* MTConfigData::getGlobal()
{
    return g_global;
}

MTConfigData* MTConfigData::createGlobal()
{
    g_global = new MTConfigData;
    return g_global;
}

void MTConfigData::destroyGlobal()
{
    delete g_global;
    g_global = nullptr;
}

void MTConfigData::rebuildIndexes()
{
    m_symbolMgr.clear();
    m_symbolMgr.m_graph.clear();
    destroyAll(m_tableDescs);
    destroyAll(m_curveDescs);
    destroyAll(m_superCurveDescs);
    destroyAll(m_tableMapperDescs);
    destroyAll(m_superTableDescs);
    m_userMenus.clear();
    m_userDialogs.clear();
}
