/*
 * Runs the reads and writes of the filter and expression store through one shared connection. The
 * calls for named entries are thin: they add the kind number and an error text and hand over to a
 * helper in the unnamed namespace, which runs the statement and turns a wxSQLite3Exception into a
 * log entry and, unless told otherwise, a box. checkDb has to run before the connection is used,
 * because it sets the file and creates the tables. The public calls or their helpers begin with
 * it; expressionNameExists relies on its caller having done so.
 */
#include "viewers/rtdatastat/ExpressionSQL.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/sqlite/SQLiteFileConnection.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"
#include "foundation/sqlite/wxSqliteHelper.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/msgdlg.h>
#include <wx/wxsqlite3.h>

const char* const ExpressionSQL::kFileName = "expressiondb.db";

namespace
{
// The isexpression column.
constexpr int kFilterKind = 0;
// Both kind numbers are written into users' files, so changing one would make the saved entries
// switch kind or drop out of the lists.
constexpr int kExpressionKind = 1;

// Nothing here makes a name unique, so SQLite accepts the same name twice and a save has to look
// for the entry first. The inserts below leave coloring_type NULL, and such an entry matches no
// colour scale.
const char* const kCreateExpressions = "CREATE TABLE expressions ( coloring_type INTEGER , expression_name "
                                       "VARCHAR(255) NOT NULL, expression TEXT, isexpression INTEGER DEFAULT '0' NULL)";
// SQLite does not enforce the length in VARCHAR(6), which is why packColor tests it again.
const char* const kCreateExpressionColors = "CREATE TABLE expression_colors ( coloring_type INTEGER, value FLOAT, color VARCHAR(6) )";

const char* const kExpressionColorsError = "ExpressionSQL::getExpressionColor() database error";
const char* const kExpressionCheckError = "ExpressionSQL::checkForExpression() database error";

// Lives until the program ends, which closes the file.
SQLiteFileConnection& expressionConnection()
{
    // Built at the first call, so use during another file's static initialisation still finds a
    // constructed object.
    static SQLiteFileConnection connection;
    return connection;
}

wxSQLite3Database& expressionDb()
{
    return expressionConnection().get();
}

// The box shows the text alone; the log also keeps what SQLite said.
void reportExpressionFailure(const wxString& logged, const wxString& shown, const wxSQLite3Exception& e)
{
    Logger::logMessage(0, logged);
    Logger::logMessage(0, "ExpressionSQL: %s", e.GetMessage());
    // An empty text means log only. The name check uses this, so a failed check does not put a box
    // in the way of the save that follows.
    if (!shown.empty())
        wxMessageBox(shown, "Error", wxOK | wxICON_EXCLAMATION, nullptr);
}

void reportExpressionFailure(const wxString& text, const wxSQLite3Exception& e)
{
    reportExpressionFailure(text, text, e);
}

bool expressionTableExists(wxSQLite3Database& db, const char* table)
{
    return wxSQLite3ExceptionEx::Guard(&db, wxString(), [&] { return db.TableExists(table); });
}

// A failure is reported and swallowed, so checkDb still goes on to the other table. A later
// statement on the missing table then fails and reports itself.
void createExpressionTable(wxSQLite3Database& db, const char* statement)
{
    try
    {
        db.ExecuteUpdate(statement);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure("ExpressionSQL::checkDb() database error", e);
    }
}

// An empty answer has three possible causes that the caller cannot tell apart: no such entry, an
// entry with an empty text, or a failure that was already reported.
wxString lookupExpressionText(int kind, const wxString& name, const wxString& logged, const wxString& shown)
{
    wxString text;
    try
    {
        ExpressionSQL::checkDb();
        wxSQLite3Statement select = expressionDb().PrepareStatement(
            "SELECT expression FROM expressions WHERE isexpression = ? AND expression_name = ?");
        // Parameters count from 1, result columns from 0. Binding the name lets it hold quotes
        // without any escaping.
        select.Bind(1, kind);
        select.Bind(2, name);
        wxSQLite3ResultSet rows = select.ExecuteQuery();
        // A file filled elsewhere may hold a name twice: the last row wins.
        while (rows.NextRow())
            text = wxSqliteHelper::ReadText(rows, 0);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(logged, shown, e);
        return wxString();
    }
    return text;
}

ExpressionSQL::EntryList expressionsOfKind(int kind, bool orderByName)
{
    ExpressionSQL::EntryList entries;
    try
    {
        ExpressionSQL::checkDb();
        // A column name cannot be bound as a parameter, so the statement is formatted. Both
        // inserted parts come from fixed choices in this code, never from user text.
        const wxString sql = wxString::Format("SELECT * FROM expressions WHERE isexpression = %d ORDER BY %s", kind,
                                              orderByName ? "expression_name" : "expression");
        wxSQLite3ResultSet rows = expressionDb().ExecuteQuery(sql);
        while (rows.NextRow())
        {
            wxStringToStringHashMap entry;
            entry["name"] = wxSqliteHelper::ReadText(rows, "expression_name");
            entry["expr"] = wxSqliteHelper::ReadText(rows, "expression");
            entries.push_back(std::move(entry));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure("ExpressionSQL::getFilters() database error", e);
        // A failure halfway drops the entries already read: the caller gets a whole list or an
        // empty one.
        return ExpressionSQL::EntryList();
    }
    return entries;
}

// Steps read before a failure are kept.
void readExpressionColorSteps(wxSQLite3Statement& statement, ExpressionSQL::ColorSteps& steps)
{
    try
    {
        wxSQLite3ResultSet rows = statement.ExecuteQuery();
        while (rows.NextRow())
        {
            DoubleHash step;
            // A NULL value is read as 0.0.
            step["value"] = rows.GetDouble(0, 0.0);
            // The largest packed colour, 16777215, is far below the limit up to which a double
            // holds integers exactly, so nothing is lost in the cast.
            step["color"] = static_cast<double>(ExpressionSQL::packColor(wxSqliteHelper::ReadText(rows, 1)));
            steps.push_back(std::move(step));
        }
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(kExpressionColorsError, e);
    }
}

// With a null kind the name is looked for among both filters and expressions; otherwise only in
// the kind pointed to. False means either not found or a failed query, and the latter is only
// logged. Expects checkDb to have run.
bool expressionNameExists(const wxString& name, const int* kind)
{
    try
    {
        wxSQLite3Statement select = expressionDb().PrepareStatement(
            kind == nullptr ? "SELECT 1 FROM expressions WHERE expression_name = ?"
                            : "SELECT 1 FROM expressions WHERE expression_name = ? AND isexpression = ?");
        select.Bind(1, name);
        if (kind != nullptr)
            select.Bind(2, *kind);
        wxSQLite3ResultSet rows = select.ExecuteQuery();
        return rows.NextRow();
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(kExpressionCheckError, wxString(), e);
        return false;
    }
}

// Only the entry of this kind is replaced: a filter never overwrites an expression of the
// same name, nor the other way round.
bool saveExpressionOfKind(int kind, const wxString& name, const wxString& text, const wxString& error)
{
    try
    {
        ExpressionSQL::checkDb();
        wxSQLite3Database& db = expressionDb();
        // A check that fails counts as a new name: at worst the name is then held twice, and
        // lookups and later saves treat both rows as one.
        wxSQLite3Statement statement;
        if (expressionNameExists(name, &kind))
        {
            // The update leaves coloring_type alone, so an entry keeps its colour scale when its
            // text changes. The comparison heeds letter case: saving "gain" does not touch "Gain".
            statement = db.PrepareStatement(
                "UPDATE expressions SET expression = ? WHERE expression_name = ? AND isexpression = ?");
            statement.Bind(1, text);
            statement.Bind(2, name);
            statement.Bind(3, kind);
        }
        else
        {
            statement =
                db.PrepareStatement("INSERT INTO expressions (expression_name, expression, isexpression) VALUES (?, ?, ?)");
            statement.Bind(1, name);
            statement.Bind(2, text);
            statement.Bind(3, kind);
        }
        // SQLite counts the rows an UPDATE matched, even when the new text equals the old one, so
        // saving an unchanged entry still answers true.
        return statement.ExecuteUpdate() > 0;
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(error, e);
        return false;
    }
}

bool deleteExpressionOfKind(int kind, const wxString& name, const wxString& error)
{
    // Stands outside the try on purpose of the contract in the class: a failure to open the file
    // or check its tables goes to the caller as an exception, while a failure of the DELETE itself
    // is reported here and answers false.
    ExpressionSQL::checkDb();
    try
    {
        // Removes every row of this name and kind, so a name held twice is gone after one call.
        // Rows in expression_colors stay.
        wxSQLite3Statement statement =
            expressionDb().PrepareStatement("DELETE FROM expressions WHERE expression_name = ? AND isexpression = ?");
        statement.Bind(1, name);
        statement.Bind(2, kind);
        return statement.ExecuteUpdate() > 0;
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(error, e);
        return false;
    }
}

// Gives 0 to 15 for a hexadecimal digit of either case, such as 11 for 'b', and -1 for any other
// character, including digits of other scripts.
int expressionHexDigit(wxUniChar c)
{
    const wxUint32 v = c.GetValue();
    if (v >= '0' && v <= '9')
        return static_cast<int>(v - '0');
    if (v >= 'a' && v <= 'f')
        return static_cast<int>(v - 'a' + 10);
    if (v >= 'A' && v <= 'F')
        return static_cast<int>(v - 'A' + 10);
    return -1;
}
}

wxString ExpressionSQL::getDatabasePath()
{
    // The two parts are joined without a separator, so the folder text has to end in one.
    return DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kFileName;
}

void ExpressionSQL::close()
{
    expressionConnection().close();
}

void ExpressionSQL::checkDb()
{
    SQLiteFileConnection& connection = expressionConnection();
    // The configuration folder is looked up each time, so a changed one gets its own file.
    wxSqliteHelper::StoreShape shape;
    // The shape must be complete before setFile receives it, and setFile must come before get. A
    // further table has to be named here as well as in the checks below.
    shape.tables.Add("expressions");
    shape.tables.Add("expression_colors");
    connection.setFile(getDatabasePath(), shape);
    wxSQLite3Database& db = connection.get();
    if (!expressionTableExists(db, "expressions"))
        createExpressionTable(db, kCreateExpressions);
    if (!expressionTableExists(db, "expression_colors"))
        createExpressionTable(db, kCreateExpressionColors);
}

wxString ExpressionSQL::getExpressionByName(const wxString& name)
{
    return lookupExpressionText(kExpressionKind, name, "ExpressionSQL::getExpressionByName() database error",
                        "ExpressionSQL::getExpresisonByName() database error");
}

wxString ExpressionSQL::getFilterByName(const wxString& name)
{
    const char* const error = "ExpressionSQL::getFilterByName() database error";
    return lookupExpressionText(kFilterKind, name, error, error);
}

ExpressionSQL::EntryList ExpressionSQL::getExpressions(bool orderByName)
{
    return expressionsOfKind(kExpressionKind, orderByName);
}

ExpressionSQL::EntryList ExpressionSQL::getFilters(bool orderByName)
{
    return expressionsOfKind(kFilterKind, orderByName);
}

ExpressionSQL::ColorSteps ExpressionSQL::getExpressionColor(const wxString& expression)
{
    checkDb();
    ColorSteps steps;
    try
    {
        // The kind is not tested, so a filter with the same text brings its scale too. Two entries
        // that share both text and coloring_type repeat the steps: a scale of 4 steps then gives 8
        // rows.
        wxSQLite3Statement select = expressionDb().PrepareStatement(
            "SELECT expression_colors.value, expression_colors.color FROM expression_colors "
            "JOIN expressions ON expression_colors.coloring_type = expressions.coloring_type "
            "WHERE expressions.expression = ? ORDER BY expression_colors.value ASC");
        select.Bind(1, expression);
        // The helper catches failures while running and reading; the catch below is left with
        // those of preparing and binding, so one failure is reported once.
        readExpressionColorSteps(select, steps);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(kExpressionColorsError, e);
    }
    return steps;
}

// A type without rows gives an empty list and no message.
ExpressionSQL::ColorSteps ExpressionSQL::getExpressionColor(int coloringType)
{
    checkDb();
    ColorSteps steps;
    try
    {
        wxSQLite3Statement select = expressionDb().PrepareStatement(wxString::Format(
            "SELECT value, color FROM expression_colors WHERE coloring_type = %d ORDER BY value ASC", coloringType));
        readExpressionColorSteps(select, steps);
    }
    catch (const wxSQLite3Exception& e)
    {
        reportExpressionFailure(kExpressionColorsError, e);
    }
    return steps;
}

bool ExpressionSQL::saveExpression(const wxString& name, const wxString& expression)
{
    return saveExpressionOfKind(kExpressionKind, name, expression, "ExpressionSQL::saveExpression() database error");
}

bool ExpressionSQL::saveFilter(const wxString& name, const wxString& filter)
{
    return saveExpressionOfKind(kFilterKind, name, filter, "ExpressionSQL::saveFilter() database error");
}

bool ExpressionSQL::deleteExpression(const wxString& name)
{
    return deleteExpressionOfKind(kExpressionKind, name, "ExpressionSQL::deleteExpression() database error");
}

bool ExpressionSQL::deleteFilter(const wxString& name)
{
    return deleteExpressionOfKind(kFilterKind, name, "ExpressionSQL::deleteFilter() database error");
}

bool ExpressionSQL::checkForExpression(const wxString& name)
{
    checkDb();
    return expressionNameExists(name, nullptr);
}

wxArrayString ExpressionSQL::getSymbolNames()
{
    wxArrayString names;
    const GaugeDescManager* manager = GaugeDescManager::getInstance();
    if (manager == nullptr)
        return names;
    std::vector<GaugeSymbolRecord> records;
    manager->getKnownSymbols(records);
    // The names keep the manager's order, and repeated ones are not removed; sorting is left to
    // the control that shows them.
    for (const GaugeSymbolRecord& record : records)
        names.Add(record.name);
    return names;
}

long ExpressionSQL::packColor(const wxString& text)
{
    // The exact length rules out forms such as "#FF8000" and also bounds the result at 16777215,
    // which fits a 32-bit long. A valid "000000" gives 0 too, so the result does not tell black
    // from a malformed text.
    if (text.length() != 6)
        return 0;
    long packed = 0;
    for (const wxUniChar c : text)
    {
        const int digit = expressionHexDigit(c);
        if (digit < 0)
            return 0;
        // Each digit moves the earlier ones up by four bits: "FF8000" gives 255 after two digits
        // and 255 * 65536 + 128 * 256 + 0 = 16744448 at the end.
        packed = packed * 16 + digit;
    }
    return packed;
}
