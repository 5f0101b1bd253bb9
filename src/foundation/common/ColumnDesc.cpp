/*
 * Turns a column description into the SQL text that defines it, and supplies the method bodies of
 * the array type holding such descriptions.
 */
#include "foundation/common/ColumnDesc.h"

#include "foundation/common/Logger.h"

#include <wx/arrimpl.cpp>

// Needs the full ColumnDesc type and the arrimpl.cpp include above it.
WX_DEFINE_OBJARRAY(ColumnDescArray);

ColumnDesc::ColumnDesc(const wxString& name, const wxString& type, const wxVariant& defaultValue,
                       bool primaryKey, bool autoIncrement, bool unique, bool notNull)
    : m_name(name),
      m_type(type),
      m_default(defaultValue),
      m_primaryKey(primaryKey),
      m_autoIncrement(autoIncrement),
      m_unique(unique),
      m_notNull(notNull)
{
}

wxString ColumnDesc::GetColDefStr() const
{
    wxString def = m_name + " " + m_type;
    if (m_primaryKey)
        def += " PRIMARY KEY ";
    if (m_unique)
        def += " UNIQUE ";
    if (m_autoIncrement)
        def += " AUTOINCREMENT ";
    if (!m_default.IsNull())
    {
        wxString text = m_default.MakeString();
        // Matched in any case and written without quotes, since a quoted CURRENT_TIMESTAMP would
        // be plain text instead of the current time.
        if (text.IsSameAs("CURRENT_TIMESTAMP", false))
        {
            def += " DEFAULT CURRENT_TIMESTAMP";
        }
        else
        {
            // A literal: an apostrophe in it must not end the string early.
            text.Replace("'", "''");
            // A column "title" of type TEXT with default it's becomes title TEXT DEFAULT 'it''s'.
            def += " DEFAULT '" + text + "'";
        }
    }
    if (m_notNull)
        def += " NOT NULL";
    Logger::log(Logger::LEVEL_MESSAGE, "wxString ColumnDesc::GetColDefStr() in line:25 " + def);
    return def;
}
