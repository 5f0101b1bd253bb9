#pragma once

#include "formats/lineparsers/LineRegex.h"
#include "formats/lineparsers/ParserBase.h"
#include "formats/lineparsers/StructInstance.h"

#include <wx/string.h>

#include <list>
#include <memory>

class ExpressionParser;
class VariableList;

// Reads the firmware's C header that lays out the ECU's configuration: the structures of
// unsigned integer members (and nested structures, also as arrays) and the variables
// declared of them, under the preprocessor conditions that the makefile's defines, #define
// and #undef decide. It knows block and line comments, #if/#ifdef/#ifndef/#else/#endif,
// #warning, #error (which stops the parse) and skips static definitions.
class HeaderParser : public ParserBase
{
public:
    // An empty path reads no makefile.
    explicit HeaderParser(const wxString& makefilePath);
    ~HeaderParser() override;

    void parseLine() override;

    // Completed structures in the order of their closing lines. Nested members and the
    // instances point into this list, so the parser must outlive every copy of its results.
    const std::list<StructDescriptor>& getStructs() const { return m_structs; }
    const StructInstanceMap& getInstances() const { return m_instances; }
    const VariableList& getDefines() const { return *m_defines; }
    // The first structure of that name; null when there is none.
    const StructDescriptor* findStruct(const wxString& name) const;

    static constexpr int kLevels = 30;
    // No member, structure or instance may take more bytes than this.
    static constexpr int kMaxBytes = 1 << 24;

private:
    void loadMakefileDefines(const wxString& path);
    void removeBlockComment();
    void parseIfdef(bool ifdef);
    void parseIf();
    void parseDefine();
    void parseUndef();
    void reportDirective(bool error);
    void beginStruct(const wxString& name);
    void parseStructLine();
    void parseStructVariable(const wxString& structName, const wxString& declarator);

    // The opening directives; true when the line is one.
    bool parseOpeningDirective();
    // A line inside a static definition: only its braces and conditions count.
    void readStaticLine();
    // #define, #undef, #warning, #error or the start of a static definition; false for others.
    bool parseDirective();
    // A declaration: a struct's start or member, or a variable of a struct type.
    void parseDeclaration();
    void openLevel(bool included);
    void closeLevel();
    bool isIncluded() const { return m_included[m_depth]; }
    // The count of a dimension whose elements take elementSize bytes each, when it leaves
    // the bytes already used plus its own within kMaxBytes; false when it does not, or when
    // the dimension cannot be evaluated.
    bool readCount(const wxString& dimension, int elementSize, int usedBytes, int& count);
    // What a dimension that cannot be evaluated counts: its leading decimal number.
    static int fallbackCount(const wxString& dimension, int elementSize, int usedBytes);

    bool m_inComment;
    bool m_included[kLevels];
    int m_depth;
    bool m_inStruct;
    std::unique_ptr<VariableList> m_defines;
    std::unique_ptr<ExpressionParser> m_expressionParser;
    bool m_inStatic;
    int m_braceBalance;
    std::list<StructDescriptor> m_structs;
    StructInstanceMap m_instances;
    std::unique_ptr<StructDescriptor> m_current;

    LineRegex m_structBegin;
    LineRegex m_structVariable;
    LineRegex m_defined;
};
