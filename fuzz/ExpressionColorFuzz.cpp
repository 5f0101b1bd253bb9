// The colour text of a colour-scale step, read straight and through the expression store.
// Byte 0 chooses: even, the rest is the text itself; odd, the rest goes into the store's file
// as the step's colour and value (a text when byte 0 is 1 modulo 4, raw bytes otherwise) and
// the store reads the scale back. A colour outside 0..0xFFFFFF, a colour from anything but six
// hexadecimal digits, a scale with other than the one step, a colour other than that of the
// stored text, or a memory error is a finding.
#include "foundation/common/DirHelper.h"
#include "foundation/platform/UnicodeText.h"
#include "viewers/rtdatastat/ExpressionSQL.h"

#include "FuzzStoreSupport.h"
#include "FuzzSupport.h"

#include <wx/wxsqlite3.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
bool isSixHexDigits(const wxString& text)
{
    if (text.length() != 6)
        return false;
    for (const wxUniChar c : text)
    {
        const wxUint32 v = c.GetValue();
        if (!((v >= '0' && v <= '9') || (v >= 'a' && v <= 'f') || (v >= 'A' && v <= 'F')))
            return false;
    }
    return true;
}

void checkColorText(const wxString& text)
{
    const long packed = ExpressionSQL::packColor(text);
    fuzzCheck(packed >= 0 && packed <= 0xFFFFFF);
    if (isSixHexDigits(text))
        fuzzCheck(wxString::Format("%06lx", packed).IsSameAs(text, false));
    else
        fuzzCheck(packed == 0);
}

wxSQLite3Database& fuzzFillConnection()
{
    static wxSQLite3Database db;
    if (!db.IsOpen())
    {
        ExpressionSQL::checkDb();
        db.Open(ExpressionSQL::getDatabasePath());
    }
    return db;
}

void checkStoredStep(const uint8_t* data, size_t size, bool asText)
{
    wxSQLite3Database& db = fuzzFillConnection();
    db.ExecuteUpdate("DELETE FROM expression_colors;");
    wxSQLite3Statement insert = db.PrepareStatement("INSERT INTO expression_colors VALUES (1, ?, ?);");
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    // A stored text is UTF-8: characters that have no UTF-8 form never reach the table.
    if (asText && !UnicodeText::isEncodable(text))
        return;
    if (asText)
    {
        insert.Bind(1, text);
        insert.Bind(2, text);
    }
    else
    {
        insert.Bind(1, data, static_cast<int>(size));
        insert.Bind(2, data, static_cast<int>(size));
    }
    insert.ExecuteUpdate();
    const ExpressionSQL::ColorSteps steps = ExpressionSQL::getExpressionColor(1);
    fuzzCheck(steps.size() == 1);
    fuzzCheck(steps[0].size() == 2);
    // The store reads the text as SQLite gives it, which may differ from what went in.
    wxSQLite3ResultSet stored = db.ExecuteQuery("SELECT color FROM expression_colors;");
    fuzzCheck(stored.NextRow());
    const wxString storedText = stored.GetAsString(0);
    checkColorText(storedText);
    fuzzCheck(steps[0].find("color")->second == static_cast<double>(ExpressionSQL::packColor(storedText)));
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initFuzzEnvironment();
    const wxString dir = fuzzTempPath("tree");
    DirHelper::init(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t mode = data[0];
    if (mode % 2 == 0)
        checkColorText(wxString::FromUTF8(reinterpret_cast<const char*>(data + 1), size - 1));
    else
        checkStoredStep(data + 1, size - 1, mode % 4 == 1);
    return 0;
}
