/*
 * Builds expression grids and interpolation widgets from tokenized lines. A grid is created by its
 * name line and kept as a plain pointer in the shared state, so the lines after it go straight to
 * it; a widget is found by its current name through a remembered lookup. Lines that address a cell
 * are checked against the cells that exist, so a grid's rows have to come before the formats,
 * links, helps, texts and colours of their cells.
 */
#include "formats/description/K5iniParser.h"

#include "foundation/common/Logger.h"
#include "formats/description/IniEditorDescriptors.h"
#include "formats/description/K5iniParserPriv.h"
#include "formats/description/MTConfigData.h"
#include "formats/expressions/Tokenizer.h"

#include <cstdint>
#include <initializer_list>

using namespace std::string_view_literals;

namespace
{
// Any word other than LEFT or CENTER, a misspelt one included, gives right alignment.
wxInt32 alignmentOf(const Tokenizer& tokens, size_t index)
{
    if (tokens.isSameNoCase(index, L"LEFT"))
        return GridCell::kLeft;
    if (tokens.isSameNoCase(index, L"CENTER"))
        return GridCell::kCentre;
    return GridCell::kRight;
}

// The form of the written value decides how the point is read: 1200 is a NUMBER, a bare name a
// VARIABLE and a braced text an EXPRESSION. Other token types are marked INVALID rather than
// refused.
int pointKind(int tokenType)
{
    switch (tokenType)
    {
    case TOKEN_NUMBER:
        return InterpolationPoint::NUMBER;
    case TOKEN_IDENTIFIER:
        return InterpolationPoint::VARIABLE;
    case TOKEN_BRACE:
        return InterpolationPoint::EXPRESSION;
    default:
        return InterpolationPoint::INVALID;
    }
}

// Range and grid lines from values 1 to 3, then the texts from value 4 on.
void readAxis(const Tokenizer& tokens, double& min, double& max, wxInt32& gridLines,
              std::initializer_list<wxString*> texts)
{
    min = tokens.getNumber(1);
    max = tokens.getNumber(2);
    gridLines = tokens.getInteger(3);
    // The order of the list is the order in the line: the first text takes value 4, the second
    // value 5, the third value 6.
    size_t index = 4;
    for (wxString* text : texts)
        tokens.copyText(index++, *text);
}

void readPoint(InterpolationPoint& point, const Tokenizer& tokens)
{
    // The kind comes from value 2, the point's value, and not from the expression in value 3.
    point.type = pointKind(tokens.getType(2));
    tokens.copyText(1, point.label);
    tokens.copyText(2, point.value);
    tokens.copyText(3, point.expression);
}

// A cell's link: its target, then symbols and other arguments up to a braced condition.
GridLink readGridLink(const Tokenizer& tokens, int lineNumber)
{
    GridLink link;
    tokens.copyText(3, link.target);
    // Values 1 and 2 are the row and column, which the caller uses. "link 2 3 target rpm 5 {c}"
    // gives the target, the symbol rpm, the argument 5 and the braced text as condition.
    for (size_t i = 4; i < tokens.getCount(); ++i)
    {
        const int type = tokens.getType(i);
        if (type == TOKEN_BRACE)
        {
            // The condition ends the link. Whatever follows is reported in the log and left out,
            // but the link itself is kept.
            tokens.copyText(i, link.condition);
            if (i + 1 < tokens.getCount())
                Logger::log(Logger::LEVEL_MESSAGE,
                            "void K5iniParser::parseExpressionGrid()" + wxString::Format(" in line:%d ", __LINE__) +
                                wxString::Format("TOO MANY PARAMETERS! - m_lineNumber: %d", lineNumber));
            break;
        }
        // Symbols and arguments go into separate lists, so the order between one kind and the
        // other is not kept.
        if (type == TOKEN_IDENTIFIER)
            link.symbols.push_back(tokens.getText(i));
        else
            link.args.push_back(tokens.getText(i));
    }
    return link;
}
}

void K5iniParser::parseExpressionGrid(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"name"sv)
    {
        auto* grid = new ExpressionGridDescriptor(tokens.getText(1));
        tokens.copyText(2, grid->caption);
        // The container holds pointers, so m_currentGrid stays valid when more grids are added.
        // Grids are not looked up by name here, and a repeated name simply adds another grid.
        data.m_expressionGrids.push_back(grid);
        m_priv->m_currentGrid = grid;
        return;
    }

    ExpressionGridDescriptor* grid = m_priv->m_currentGrid;
    if (!grid)
    {
        Logger::log(Logger::LEVEL_MESSAGE, "K5iniParser::parseExpressionGrid() - descriptor is null!");
        return;
    }
    // Read ahead for the keys that address a cell. The row, col_format and disable_col lines have
    // other values in these places and read them for themselves.
    const int row = tokens.getInteger(1);
    const int column = tokens.getInteger(2);
    if (key == L"row"sv)
    {
        std::vector<wxString> texts;
        for (size_t i = 1; i < tokens.getCount(); ++i)
            texts.push_back(tokens.getText(i));
        grid->appendRow(texts);
    }
    else if (key == L"col_format"sv)
    {
        const int formatted = tokens.getInteger(1);
        if (formatted < 0 || static_cast<size_t>(formatted) >= grid->getColumnCount())
            return;
        // Reaches only the rows appended so far, so a col_format line belongs after the rows it is
        // meant for.
        for (std::vector<GridCell>& cells : grid->cells)
        {
            cells[formatted].decimals = tokens.getInteger(2);
            cells[formatted].alignment = alignmentOf(tokens, 3);
        }
    }
    else if (key == L"cell_format"sv)
    {
        if (!grid->contains(row, column))
            return;
        GridCell& cell = grid->cells[row][column];
        // Writes the same members as col_format, so for a cell named by both the later line wins.
        cell.decimals = tokens.getInteger(3);
        cell.alignment = alignmentOf(tokens, 4);
    }
    else if (key == L"link"sv)
    {
        if (!grid->contains(row, column))
            return;
        grid->cells[row][column].links.push_back(readGridLink(tokens, m_lineIndex));
    }
    else if (key == L"disable_col"sv)
    {
        const int disabled = tokens.getInteger(1);
        // Besides the real columns, -1 is accepted: a grid of 4 columns takes -1 to 3. Both sides
        // are widened to a signed type because a comparison with the unsigned count would turn -1
        // into a huge number and refuse it.
        if (disabled >= -1 && static_cast<long long>(disabled) < static_cast<long long>(grid->getColumnCount()))
            grid->disableCol = disabled;
        else
            Logger::log(Logger::LEVEL_MESSAGE, "void K5iniParser::parseExpressionGrid()" +
                                                   wxString::Format(" in line:%d ", __LINE__) +
                                                   wxString::Format("Invalid disableCol! [%d]", disabled));
    }
    else if (key == L"help"sv)
    {
        // A second help line replaces the first, while links, texts and colours of a cell add up.
        if (grid->contains(row, column))
            tokens.copyText(3, grid->cells[row][column].help);
    }
    else if (key == L"line_enable"sv)
        grid->lineEnable[static_cast<uint32_t>(row)] = tokens.getText(2);
    else if (key == L"cell_text"sv)
    {
        // The order in the line differs from that in the structure: value 4 is its first member
        // and value 3 its second.
        if (grid->contains(row, column))
            grid->cells[row][column].texts.push_back(GridCellText{tokens.getText(4), tokens.getText(3)});
    }
    else if (key == L"cell_color"sv)
    {
        // Here too value 3 goes last, after values 4 and 5.
        if (grid->contains(row, column))
            grid->cells[row][column].colours.push_back(
                GridCellColour{tokens.getText(4), tokens.getText(5), tokens.getText(3)});
    }
}

void K5iniParser::parseInterpolationWidget(const Tokenizer& tokens)
{
    MTConfigData& data = *m_priv->m_configData;
    const std::wstring_view key = tokens.getView(0);
    if (key == L"interpolationWidget"sv)
    {
        static const wxString widgetKind(L"interpolationWidget");
        auto* widget = new InterpolationWidgetDescriptor;
        tokens.copyText(1, widget->id);
        IniEditorDescriptors::start(data, data.m_interpolationWidgets, m_priv->m_currentWidget, widget->id, widgetKind,
                                    widget);
        // Without this the next lines would fill the widget remembered from before this one.
        m_priv->m_foundWidget.forget();
        tokens.copyText(2, widget->title);
        return;
    }

    // A section that starts with another key has no widget to fill yet.
    InterpolationWidgetDescriptor* found =
        IniEditorDescriptors::find(data.m_interpolationWidgets, m_priv->m_currentWidget, m_priv->m_foundWidget);
    if (!found)
        return;
    InterpolationWidgetDescriptor& widget = *found;
    if (key == L"realtime"sv)
        tokens.copyText(1, widget.realtime);
    else if (key == L"xAxis"sv)
        readAxis(tokens, widget.xAxisMin, widget.xAxisMax, widget.xAxisGridLines,
                 {&widget.xAxisText, &widget.xAxisLabel, &widget.xAxisUnit});
    else if (key == L"yAxis"sv)
        readAxis(tokens, widget.yAxisMin, widget.yAxisMax, widget.yAxisGridLines,
                 {&widget.yAxisText, &widget.yAxisLabel, &widget.yAxisUnit});
    else if (key == L"x0"sv)
        readPoint(widget.x0, tokens);
    else if (key == L"x1"sv)
        readPoint(widget.x1, tokens);
    else if (key == L"y0"sv)
        readPoint(widget.y0, tokens);
    else if (key == L"y1"sv)
    {
        readPoint(widget.y1, tokens);
        // Logs the widget as filled up to this point, so lines that come after y1 do not show in
        // it.
        Logger::log(Logger::LEVEL_MESSAGE, widget.toString());
    }
}
