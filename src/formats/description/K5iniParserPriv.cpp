/*
 * Holds the state that nested readers share, above all the stack of conditional blocks. An
 * accepted block is a CondTree node linked to its parent, while refused blocks are only counted
 * and lie on top of the nodes. Lines pass when no refused block is open and the whole chain of
 * nodes is active.
 */
#include "formats/description/K5iniParserPriv.h"

#include "foundation/common/Logger.h"
#include "foundation/config/CondTree.h"

K5iniParserPriv::K5iniParserPriv(MTConfigData* configData, BoolHash* condTable)
    : m_configData(configData),
      m_condTable(condTable),
      m_ownsCondTable(condTable == nullptr),
      // The two-size form comes first: the engine takes the first alternative that fits,
      // not the longest, and 12x16 must not stop at 12.
      m_shapeRegex("^(Y:|X:|)(?:(\\d+)x(\\d+)|(\\d+))", true),
      m_bitRegex("^(\\d+):(\\d+)\\+?(\\d*)")
{
    if (!m_condTable)
    {
        m_condTable = new BoolHash{{"12X12", true},    {"16X14", false},          {"HIGHBOOST", true},
                                   {"CELSIUS", true},  {"NARROW_BAND_EGO", false}, {"VER2", false}};
    }
    Logger::logMessage(0, "K5iniParserPriv() 12X12 = %d", (*m_condTable)["12X12"] ? 1 : 0);
}

K5iniParserPriv::~K5iniParserPriv()
{
    // A description may end with blocks still open; this frees their nodes.
    while (closeBlock())
    {
    }
    if (m_ownsCondTable)
        delete m_condTable;
}

void K5iniParserPriv::openBlock(bool condition)
{
    auto* block = new CondTree;
    block->setCondition(condition);
    block->setElse(false);
    block->setParent(m_condTree);
    m_condTree = block;
    ++m_depth;
}

void K5iniParserPriv::openRefusedBlock()
{
    // While this count is above zero, inner blocks must be refused too, since closeBlock takes
    // refused ones off before any node.
    ++m_refusedBlocks;
}

bool K5iniParserPriv::selectElse()
{
    // The else belongs to the refused block and must not flip the node of the block around it.
    if (m_refusedBlocks > 0)
        return true;
    if (!m_condTree)
        return false;
    m_condTree->setElse(true);
    return true;
}

bool K5iniParserPriv::closeBlock()
{
    if (m_refusedBlocks > 0)
    {
        --m_refusedBlocks;
        return true;
    }
    if (!m_condTree)
        return false;
    CondTree* block = m_condTree;
    m_condTree = block->getParent();
    delete block;
    --m_depth;
    return true;
}

bool K5iniParserPriv::isActive() const
{
    return m_refusedBlocks == 0 && CondTree::isActiveChain(m_condTree);
}
