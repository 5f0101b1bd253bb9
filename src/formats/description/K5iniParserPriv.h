#pragma once

#include "foundation/config/BoolHash.h"
#include "formats/lineparsers/LineRegex.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

class CondTree;
class ExpressionGridDescriptor;
class InterpolationWidgetDescriptor;
class K5iniParser;
class MTConfigData;
class QuorCurveDialogDesc;
class QuorTableDesc;
class TblMapDesc;
class Tokenizer;
class UserDialog;

// The descriptor that the current name of an editor section finds, looked up on the first
// line that needs it rather than on every line; forgotten whenever the section starts an
// editor, the only time its descriptors or its current name change.
template <typename T>
struct FoundEditor
{
    T* descriptor = nullptr;
    bool known = false;

    void forget() { known = false; }
};

// The state that the reader of a description shares with the readers of the files it
// includes: sections, pages, open conditional blocks and messages carry over between them.
class K5iniParserPriv
{
public:
    // A null table makes the default one, which this object then owns.
    K5iniParserPriv(MTConfigData* configData, BoolHash* condTable);
    virtual ~K5iniParserPriv();

    K5iniParserPriv(const K5iniParserPriv&) = delete;
    K5iniParserPriv& operator=(const K5iniParserPriv&) = delete;

    BoolHash* getCondTable() const { return m_condTable; }

    // Opens a block inside the current one and makes it the current block.
    void openBlock(bool condition);
    // Opens a block that lets no line through, nor any block inside it, and holds no node.
    void openRefusedBlock();
    // The blocks open, refused ones included.
    int depth() const { return m_depth + m_refusedBlocks; }
    // False when no block is open.
    bool selectElse();
    bool closeBlock();
    bool isActive() const;

    MTConfigData* m_configData;
    BoolHash* m_condTable;
    bool m_ownsCondTable;
    int m_page = -1;
    wxString m_section;
    // The reader of the lines of the current section; none for a section nobody reads.
    void (K5iniParser::*m_sectionReader)(const Tokenizer&) = nullptr;
    CondTree* m_condTree = nullptr;
    bool m_condValue = false;
    // What the reader made of the current line. Building it costs more than reading the
    // line, and only someone hunting a problem looks at it, so it is off unless asked for.
    bool m_traceEnabled = false;
    wxString m_trace;
    wxArrayString m_messages;

    // The entries the lines of the editor sections fill. They belong to one description:
    // a new reading starts them afresh, includes carry them on.
    wxString m_currentTable;
    wxString m_currentTwin;
    wxString m_currentTableMapper;
    wxString m_currentSuperTable;
    wxString m_currentCurve;
    wxString m_currentSuperCurve;
    wxString m_currentMenu = "default";
    wxString m_currentDialog = "default";
    // The dialog of that name, found once on its dialog line for the field lines after it;
    // null before the first dialog line. It belongs to the container.
    UserDialog* m_currentDialogEntry = nullptr;
    wxString m_currentHelp = "default";
    wxString m_currentWidget;
    FoundEditor<QuorTableDesc> m_foundTable;
    FoundEditor<QuorTableDesc> m_foundTwin;
    FoundEditor<TblMapDesc> m_foundTableMapper;
    FoundEditor<QuorCurveDialogDesc> m_foundCurve;
    FoundEditor<InterpolationWidgetDescriptor> m_foundWidget;
    // Null before the first grid of the description; the grid belongs to the container.
    ExpressionGridDescriptor* m_currentGrid = nullptr;

    // The files being read, outermost first, so that an include cannot reopen one of them.
    std::vector<wxString> m_openFiles;

    // The blocks open with a node, and those opened beyond the bound, which hold none.
    int m_depth = 0;
    int m_refusedBlocks = 0;

    // Compiled once per reading; the array and bit-field lines use them.
    LineRegex m_shapeRegex;
    LineRegex m_bitRegex;
};
