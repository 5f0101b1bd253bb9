#pragma once

#include "foundation/config/BoolHash.h"
#include "formats/expressions/Tokenizer.h"
#include "formats/lineparsers/ParserBase.h"

#include <wx/string.h>

#include <set>
#include <string_view>

class K5iniParserPriv;
class MTConfigData;
class Symbol;

// The reader of a firmware ini description into a description container. It reads the file
// line by line, follows includes from the configuration directory and conditional blocks,
// and hands every entry line to the reader of its section. A faulty entry costs only that
// entry (its text goes to the message list); an else or endif without an open block throws
// ParserException "IF statement missing!", which ends the whole reading.
class K5iniParser : public ParserBase
{
public:
    // For a main file: a null condition table means the default one.
    K5iniParser(MTConfigData* configData, BoolHash* condTable);
    // For an included file: shares the including reader's state.
    explicit K5iniParser(K5iniParserPriv* priv);
    ~K5iniParser() override;

    void parseLine() override;

    K5iniParserPriv* getPriv() const { return m_priv; }
    MTConfigData* getConfigData() const;
    // Warnings of the frame and the section readers, in the order raised.
    const wxArrayString& getMessages() const;
    // Dialogs the program draws itself; the UserDefined section consults them.
    const std::set<wxString>& getBuiltinDialogs() const { return m_builtinDialogs; }

    // Section readers: one entry line each, with its tokens.
    void parseParams(const Tokenizer& tokens);
    void parseMegatune(const Tokenizer& tokens);
    void parseUserData(const Tokenizer& tokens);
    void parseConstants(const Tokenizer& tokens);
    void parseSymbolAlias(const Tokenizer& tokens);
    void parseOutputChannels(const Tokenizer& tokens);
    void parseVoru(const Tokenizer& tokens);
    void parseDatalog(const Tokenizer& tokens);
    void parseTableEditor(const Tokenizer& tokens);
    void parseTableMapper(const Tokenizer& tokens);
    void parseSuperTable(const Tokenizer& tokens);
    void parseCurveEditor(const Tokenizer& tokens);
    void parseSuperCurveEditor(const Tokenizer& tokens);
    void parseMenu(const Tokenizer& tokens);
    void parseUserDefined(const Tokenizer& tokens);
    void parseExpressionGrid(const Tokenizer& tokens);
    void parseInterpolationWidget(const Tokenizer& tokens);
    // GPS, AIM and VORU data: channels, all but their size line.
    void parseExtraChannels(const Tokenizer& tokens);

    // A whole decimal number, else the offset of the symbol of that name, else -1.
    int resolveOffset(const wxString& text) const;
    // These throw ParserException for a text they cannot read.
    void parseType(Symbol& symbol, const wxString& typeText) const;
    void parseType(Symbol& symbol, std::wstring_view typeText) const;
    void parseArrayShape(Symbol& symbol, const wxString& shapeText) const;
    void parseArrayShape(Symbol& symbol, std::wstring_view shapeText) const;
    void parseBitField(Symbol& symbol, const Tokenizer& tokens) const;

    // How deep includes may nest; a cycle of differently named links to one file ends here.
    static constexpr size_t kMaxIncludeDepth = 16;
    // How deep if blocks may nest: descriptions use two or three levels; the lines of a
    // deeper block are left out whatever its condition, up to its endif.
    static constexpr int kMaxConditionDepth = 32;

private:
    void fillBuiltinDialogs();
    void parseInclude(const Tokenizer& tokens);
    void parseTest(const Tokenizer& tokens);
    void dispatch(const Tokenizer& tokens);
    void addLineMessage(const wxString& text);
    // A line the reader leaves out because it is too big to hold: the user is told, with the
    // file and the line as an editor counts it, and the message list gets it too.
    void refuseLine(const wxString& why);
    // False, after telling why, for a line whose expressions nest too deep.
    bool expressionsFit(const Tokenizer& tokens);

    K5iniParserPriv* m_priv;
    bool m_ownsPriv;
    std::set<wxString> m_builtinDialogs;
    // Kept from line to line for its room.
    Tokenizer m_tokens;
};
