// MultiValueGraph, split by concern: the columns, drawing records into them and placing them.
#include "viewers/loggraph/MultiValueGraph.h"

#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg.h"
#include "toolkit/gaugestores/MultiGraphProfile.h"
#include "toolkit/gaugestores/MultiGraphTheme.h"
#include "viewers/loggraph/GraphColumn.h"
#include "viewers/loggraph/StripMemo.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/rawbmp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
wxColour colourOf(const wxVariantHash& map, const char* key)
{
    const auto found = map.find(key);
    if (found == map.end() || found->second.IsNull())
        return wxColour();
    if (found->second.GetType() == "wxColour")
    {
        wxColour colour;
        colour << found->second;
        return colour;
    }
    return DrawHelper::parseRgba(found->second.MakeString());
}

struct Point
{
    double x;
    double y;
};

// The point of the line through a and b at height y.
Point crossingAt(const Point& a, const Point& b, double y)
{
    if (b.y == a.y)
        return {a.x, y};
    return {a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

// What a rendering pass knows of one symbol of a lane.
struct PlannedSymbol
{
    wxString name;
    // The name's place in the pass's table of kept names.
    size_t slot = 0;
    bool flag = false;
    // Value symbols only.
    bool hasRange = false;
    double minValue = 0.0;
    double maxValue = 0.0;
    double scale = 1.0;
    bool hasLimitMin = false;
    double limitMin = 0.0;
    bool hasLimitMax = false;
    double limitMax = 0.0;
    wxColour colour;
    wxColour overLimit;
    int shift = 0;
};

// A set flag's bar in the canvas's top rows, from the left edge when it was set before too;
// the rows drawn, none when the line width leaves none.
int drawFlagStrip(wxAgg& canvas, const wxColour& colour, int cw, double flagWidth, bool setBefore)
{
    const double x0 = 0.0;
    const double x1 = cw;
    const double start = setBefore ? x0 : x1;
    const int stripHeight = static_cast<int>(std::ceil(flagWidth + 2));
    if (stripHeight <= 0)
        return 0;
    // Only the strip's rows are read back, so only they are cleared and drawn.
    const wxRect flagStrip(0, 0, cw, stripHeight);
    canvas.clear(wxColour(0, 0, 0, 0), flagStrip);
    canvas.setClip(flagStrip);
    canvas.setPenColour(colour);
    if (start < x1)
    {
        canvas.drawLine(start, stripHeight * 0.5, x1, stripHeight * 0.5, flagWidth, 2);
    }
    else
    {
        // A line without length leaves no trace: its round cap is drawn instead.
        canvas.setBrushColour(colour);
        canvas.fillCircle(x1, stripHeight * 0.5, flagWidth * 0.5);
    }
    return stripHeight;
}

// The segment from the previous value at the left edge to the current one at the right, drawn
// into the canvas's top rows clipped to the lane, its parts beyond the symbol's limits in the
// over-limit colour. False when none of it shows; else top is the first row of the segment's
// band and strip the part of the band that was drawn.
bool drawValueStrip(wxAgg& canvas, const PlannedSymbol& symbol, double cur, double prev, int cw, double laneTop,
                    double laneBottom, double lineWidth, int& top, wxRect& strip)
{
    const double x0 = 0.0;
    const double x1 = cw;
    if (!symbol.hasRange)
        return false;
    const double minValue = symbol.minValue;
    const double maxValue = symbol.maxValue;
    const double scale = symbol.scale;
    const double cv = cur * scale;
    const double pv = prev * scale;
    auto yOf = [&](double v) { return laneBottom - (laneBottom - laneTop) * (v - minValue) / (maxValue - minValue); };
    const double yc = yOf(cv);
    const double yp = yOf(pv);
    if ((yc < laneTop && yp < laneTop) || (yc > laneBottom && yp > laneBottom))
        return false;
    const Point lowPoint = cv > pv ? Point{x0, yp} : Point{x1, yc};
    const Point highPoint = cv > pv ? Point{x1, yc} : Point{x0, yp};
    const double low = std::min(cv, pv);
    const double high = std::max(cv, pv);

    top = static_cast<int>(std::floor(highPoint.y - lineWidth));
    const int bottom = static_cast<int>(std::ceil(lowPoint.y + lineWidth));
    strip = wxRect(0, 0, cw, bottom - top + 1);
    const int nt = static_cast<int>(std::round(laneTop));
    const int nb = static_cast<int>(std::round(laneBottom));
    if (laneTop > top)
    {
        strip.y = nt - top;
        strip.height = bottom - nt + 1;
    }
    if (bottom > laneBottom)
        strip.height = std::min(bottom, nb) - std::max(nt, top) + 1;
    if (strip.height <= 0)
        return false;
    // The canvas row 0 is the clipped strip's top, so a segment reaching far out of the
    // lane keeps its visible part however tall its band is.
    const double dy = -(top + strip.y);
    const wxRect drawn(0, 0, cw, strip.height);
    canvas.clear(wxColour(0, 0, 0, 0), drawn);
    canvas.setClip(drawn);
    Point segStart = lowPoint;
    Point segEnd = highPoint;
    auto draw = [&](const Point& a, const Point& b) { canvas.drawLine(a.x, a.y + dy, b.x, b.y + dy, lineWidth, 1); };
    if (symbol.hasLimitMin)
    {
        const double lmin = symbol.limitMin * scale;
        if (lmin > low)
        {
            canvas.setPenColour(symbol.overLimit);
            const Point crossing = lmin > high ? highPoint : crossingAt(lowPoint, highPoint, yOf(lmin));
            draw(segStart, crossing);
            segStart = crossing;
        }
    }
    if (symbol.hasLimitMax)
    {
        const double lmax = symbol.limitMax * scale;
        if (high > lmax)
        {
            canvas.setPenColour(symbol.overLimit);
            const Point crossing = low > lmax ? lowPoint : crossingAt(lowPoint, highPoint, yOf(lmax));
            draw(crossing, highPoint);
            segEnd = crossing;
        }
    }
    canvas.setPenColour(symbol.colour);
    draw(segStart, segEnd);
    return true;
}

} // namespace

// Symbols of a lane are numbered below this in the pass's strip memo.
constexpr size_t kMemoLaneStride = 1u << 16;

// What a rendering pass reads of the profile, the theme and the cache, taken once per pass.
struct MultiValueGraph::ColumnPlan
{
    using Symbol = PlannedSymbol;
    explicit ColumnPlan(StripMemo& memo) : strips(memo) {}
    struct Lane
    {
        double flagRatio = 0.0;
        std::vector<Symbol> symbols;
    };
    int columnWidth = 1;
    int lanesHeight = 0;
    unsigned laneHeight = 0;
    double lineWidth = 1.0;
    double flagWidth = 1.0;
    std::vector<Lane> lanes;
    // Filled as the pass draws.
    StripMemo& strips;

    // The names a column keeps: every symbol's, the time and the record index.
    std::shared_ptr<std::vector<wxString>> names = std::make_shared<std::vector<wxString>>();
    size_t indexSlot = 0;
    size_t slotOf(const wxString& name)
    {
        const auto found = std::find(names->begin(), names->end(), name);
        if (found != names->end())
            return static_cast<size_t>(found - names->begin());
        names->push_back(name);
        return names->size() - 1;
    }
    // The kept names' values of the record. A reader handed the same map again finds its
    // entries where they were while the map keeps its stamp.
    void read(const DoubleHash& record, RecordValues& into) const;
    mutable const DoubleHash* lastRecord = nullptr;
    mutable uint64_t lastStamp = 0;
    mutable std::vector<const double*> entries;
};

struct MultiValueGraph::RecordValues
{
    std::vector<GraphColumn::KeptValue> values;
};

void MultiValueGraph::ColumnPlan::read(const DoubleHash& record, RecordValues& into) const
{
    if (&record != lastRecord || record.stamp() != lastStamp)
    {
        entries.clear();
        for (const wxString& name : *names)
        {
            const auto found = record.find(name);
            entries.push_back(found != record.end() ? &found->second : nullptr);
        }
        lastRecord = &record;
        lastStamp = record.stamp();
    }
    into.values.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        into.values[i].present = entries[i] != nullptr;
        into.values[i].value = entries[i] != nullptr ? *entries[i] : 0.0;
    }
}

void MultiValueGraph::rebuildColumns()
{
    const int first = m_columns.empty() ? -1 : m_columns.front()->recordIndex;
    const int last = m_columns.empty() ? -1 : m_columns.back()->recordIndex;
    std::vector<int> indexes;
    if (recordCount() >= m_minRecordCount)
    {
        if (m_resolution < 1)
            m_resolution = 1;
        // The first column's predecessor, the first record itself for its own column.
        if (first >= 0)
            indexes.push_back(std::max(first - m_resolution, 0));
        for (int index = first; first >= 0 && index <= last; index += m_resolution)
            indexes.push_back(index);
    }
    renderFetched(indexes);
}

void MultiValueGraph::renderFetched(const std::vector<int>& indexes)
{
    // The old records go first, so that the new ones take their blocks.
    deleteAllColumns();
    renderRecords(
        [this, &indexes](const RecordReader& reader) {
            if (m_logHistory != nullptr && !indexes.empty())
                m_logHistory->visitRecordsAt(indexes, [&reader](const DoubleHash* record) { reader(record, nullptr); });
        },
        nullptr);
}

void MultiValueGraph::renderColumns(LogRecordMaps& records, std::vector<GraphColumn*>* target)
{
    renderRecords(
        [&records](const RecordReader& reader) {
            for (std::unique_ptr<DoubleHash>& record : records)
                reader(record.get(), &record);
        },
        target);
}

void MultiValueGraph::renderRecords(const RecordSource& source, std::vector<GraphColumn*>* target)
{
    if (recordCount() < m_minRecordCount)
    {
        // Read all the same: reading moves the history's configuration as it always did.
        source([](const DoubleHash*, std::unique_ptr<DoubleHash>*) {});
        return;
    }
    const int rememberedCursor = m_cursorId;
    m_cursorId = wxCURSOR_WAIT;
    showCursorById(m_cursorId);
    const bool keysWereEnabled = m_keysEnabled;
    enableKeys(false);

    const std::unique_ptr<ColumnPlan> plan = makeColumnPlan();
    if (plan->lanesHeight > 9)
    {
        // A clipped strip is never taller than its lane plus a row, so one lane's height
        // serves every strip and keeps the per-strip clearing short.
        const int flagHeight = static_cast<int>(std::ceil(plan->flagWidth + 2));
        const int canvasHeight = std::max(static_cast<int>(plan->laneHeight) + 2, flagHeight);
        wxAgg canvas(plan->columnWidth, std::min(canvasHeight, plan->lanesHeight));
        std::vector<GraphColumn*>& into = target != nullptr ? *target : m_columns;
        // Each record is drawn against the one before it; the first is only that.
        bool first = true;
        bool hasPrevious = false;
        RecordValues previous;
        RecordValues current;
        source([&](const DoubleHash* record, std::unique_ptr<DoubleHash>* owner) {
            const bool drawn = !first && record != nullptr && hasPrevious;
            first = false;
            hasPrevious = record != nullptr;
            if (record == nullptr)
                return;
            plan->read(*record, current);
            GraphColumn* column = drawn ? renderPlannedColumn(*plan, canvas, current, previous) : nullptr;
            if (column != nullptr)
            {
                if (owner != nullptr)
                    column->record = owner->release();
                else
                    column->keepValues(plan->names, current.values);
                into.push_back(column);
            }
            std::swap(previous, current);
        });
    }
    else
        source([](const DoubleHash*, std::unique_ptr<DoubleHash>*) {});

    m_cursorId = rememberedCursor;
    showCursorById(m_cursorId);
    enableKeys(keysWereEnabled);
}

void MultiValueGraph::symbolRange(const wxVariantHash& symbol, double& minValue, double& maxValue)
{
    const long id = readLong(symbol, "id", 0);
    wxVariantHash& extras = m_symbolExtras[id];
    if (extras.find("e_symbolmaxvalue") == extras.end())
    {
        const wxVariant hi = descriptorField(symbol, "Hi");
        const wxVariant lo = descriptorField(symbol, "Lo");
        double high = 0.0;
        double low = 0.0;
        if (hi.IsNull() || !hi.Convert(&high))
            high = 0.0;
        if (lo.IsNull() || !lo.Convert(&low))
            low = 0.0;
        extras["e_symbolmaxvalue"] = high;
        extras["e_symbolminvalue"] = low;
    }
    maxValue = extras["e_symbolmaxvalue"].GetDouble();
    minValue = extras["e_symbolminvalue"].GetDouble();
}

std::unique_ptr<MultiValueGraph::ColumnPlan> MultiValueGraph::makeColumnPlan()
{
    if (!m_stripMemo)
        m_stripMemo = std::make_unique<StripMemo>();
    m_stripMemo->clear();
    auto plan = std::make_unique<ColumnPlan>(*m_stripMemo);
    static const MultiGraphTheme empty;
    const MultiGraphTheme* held = getTheme();
    const MultiGraphTheme& theme = held != nullptr ? *held : empty;
    plan->columnWidth = columnWidth();
    plan->lanesHeight = GetClientSize().GetHeight() - topReserve() - bottomReserve() - m_cellSeparator;
    plan->lineWidth = theme.getDouble("linewidth", kFallbackLineWidth);
    plan->flagWidth = theme.getDouble("flaglinewidth", kFallbackLineWidth);
    MultiGraphProfile* profile = getProfile();
    const size_t nodeCount = profile != nullptr ? profile->nodes.size() : 0;
    // Made once: a key from a literal is converted anew for every pass. A graph without
    // lanes still makes columns of its records.
    static const wxString kTime("time");
    static const wxString kRecordIndex("rtidx");
    plan->slotOf(kTime);
    plan->indexSlot = plan->slotOf(kRecordIndex);
    if (nodeCount == 0 || plan->lanesHeight <= 9)
        return plan;
    plan->laneHeight = static_cast<unsigned>(plan->lanesHeight) / static_cast<unsigned>(nodeCount);
    for (size_t n = 0; n < nodeCount; ++n)
    {
        const MultiGraphNode& node = profile->nodes[n];
        ColumnPlan::Lane lane;
        readDouble(node.properties, "flagdisplayratio", lane.flagRatio);
        for (size_t i = 0; i < node.symbols.size(); ++i)
        {
            const wxVariantHash& symbol = node.symbols[i];
            ColumnPlan::Symbol entry;
            entry.name = readText(symbol, "name");
            entry.slot = plan->slotOf(entry.name);
            entry.flag = readText(symbol, "type") == "flag";
            entry.colour = getSymbolColour(symbol);
            entry.overLimit = getOverLimitColour(symbol);
            const auto shift = m_symbolShifts.find(entry.name);
            entry.shift = shift != m_symbolShifts.end() ? shift->second : 0;
            if (!entry.flag)
            {
                symbolRange(symbol, entry.minValue, entry.maxValue);
                // Without a range there is nothing to map the values to.
                entry.hasRange = entry.maxValue != entry.minValue && std::isfinite(entry.maxValue - entry.minValue);
                readDouble(symbol, "scale", entry.scale);
                entry.hasLimitMin = readDouble(symbol, "limit_min", entry.limitMin);
                entry.hasLimitMax = readDouble(symbol, "limit_max", entry.limitMax);
            }
            lane.symbols.push_back(entry);
        }
        plan->lanes.push_back(lane);
    }
    return plan;
}

GraphColumn* MultiValueGraph::renderColumn(wxAgg& canvas, DoubleHash* record, const DoubleHash& previous)
{
    if (recordCount() < m_minRecordCount || record == nullptr)
        return nullptr;
    const std::unique_ptr<ColumnPlan> plan = makeColumnPlan();
    RecordValues current;
    RecordValues before;
    plan->read(*record, current);
    plan->read(previous, before);
    GraphColumn* column = renderPlannedColumn(*plan, canvas, current, before);
    if (column != nullptr)
        column->record = record;
    return column;
}

GraphColumn* MultiValueGraph::renderPlannedColumn(const ColumnPlan& plan, wxAgg& canvas, const RecordValues& record,
                                                  const RecordValues& previous)
{
    if (plan.lanesHeight <= 9 || record.values.size() != plan.names->size() ||
        previous.values.size() != plan.names->size())
        return nullptr;
    const int cw = plan.columnWidth;
    const GraphColumn::KeptValue& rtidx = record.values[plan.indexSlot];
    const int recordIndex = rtidx.present ? static_cast<int>(std::trunc(rtidx.value)) : 0;
    auto* column = new GraphColumn(nullptr, recordIndex, cw, 0);
    size_t symbolCount = 0;
    for (const ColumnPlan::Lane& lane : plan.lanes)
        symbolCount += lane.symbols.size();
    // Most strips are a few rows high; a steep segment takes more and grows the buffer once.
    column->reserve(symbolCount, symbolCount * static_cast<size_t>(cw) * 8);
    const wxRect callersClip = canvas.getClip();
    const double lineWidth = plan.lineWidth;
    const double flagWidth = plan.flagWidth;
    for (size_t laneIndex = 0; laneIndex < plan.lanes.size(); ++laneIndex)
    {
        const ColumnPlan::Lane& lane = plan.lanes[laneIndex];
        const double laneTop = static_cast<double>(laneIndex * plan.laneHeight);
        const double laneBottom = static_cast<double>((laneIndex + 1) * plan.laneHeight) - m_cellSeparator - 1;
        int flagCount = 0;
        for (const ColumnPlan::Symbol& symbol : lane.symbols)
        {
            const size_t ordinal = static_cast<size_t>(&symbol - lane.symbols.data()) + laneIndex * kMemoLaneStride;
            // The strip just drawn goes to the memo and from its copy to the column; one the
            // memo has no room for, or that does not lie whole in the canvas's top rows, is
            // taken from the canvas.
            auto keepAndPlace = [&](double memoCur, double memoPrev, bool shown, int top, const wxRect& strip, int y) {
                const StripMemo::Strip* stored =
                    canvas.getWidth() == cw && (!shown || strip.height <= canvas.getHeight())
                        ? plan.strips.keep(ordinal, memoCur, memoPrev, shown, top, strip, canvas)
                        : nullptr;
                if (shown && stored != nullptr)
                    column->setStrip(symbol.name, y, cw, strip.height, plan.strips.pixels(*stored));
                else if (shown)
                    storeStrip(*column, symbol.name, canvas, cw, strip.height, y);
            };
            const GraphColumn::KeptValue& curFound = record.values[symbol.slot];
            const GraphColumn::KeptValue& prevFound = previous.values[symbol.slot];
            if (!curFound.present || !prevFound.present)
                continue;
            const double cur = curFound.value;
            const double prev = prevFound.value;
            if (symbol.flag)
            {
                ++flagCount;
                if (std::trunc(cur) == 0.0)
                    continue;
                const double base = laneBottom - (laneBottom - laneTop) * lane.flagRatio;
                const double yFlag = base - (flagWidth + 2) * flagCount;
                const int flagY = static_cast<int>(std::trunc(yFlag)) + symbol.shift;
                // A flag's strip is one of two: set before or not.
                const double setBefore = std::trunc(prev) != 0.0 ? 1.0 : 0.0;
                if (const StripMemo::Strip* kept = plan.strips.find(ordinal, 1.0, setBefore))
                {
                    if (kept->shown)
                        column->setStrip(symbol.name, flagY, cw, kept->rect.height, plan.strips.pixels(*kept));
                    continue;
                }
                const int stripHeight = drawFlagStrip(canvas, symbol.colour, cw, flagWidth, setBefore != 0.0);
                keepAndPlace(1.0, setBefore, stripHeight > 0, 0, wxRect(0, 0, cw, stripHeight), flagY);
                continue;
            }

            if (const StripMemo::Strip* kept = plan.strips.find(ordinal, cur, prev))
            {
                if (kept->shown)
                    column->setStrip(symbol.name, kept->top + m_cellSeparator + symbol.shift + kept->rect.y, cw,
                                     kept->rect.height, plan.strips.pixels(*kept));
                continue;
            }
            int top = 0;
            wxRect strip;
            const bool shown = drawValueStrip(canvas, symbol, cur, prev, cw, laneTop, laneBottom, lineWidth, top, strip);
            keepAndPlace(cur, prev, shown, top, strip, top + m_cellSeparator + symbol.shift + strip.y);
        }
    }
    canvas.setClip(callersClip);
    return column;
}

void MultiValueGraph::storeStrip(GraphColumn& column, const wxString& name, const wxAgg& canvas, int cw, int height,
                                 int y)
{
    // The strip is the canvas's top rows; they lie one after another when the canvas is as
    // wide as a column.
    if (canvas.getWidth() == cw && height <= canvas.getHeight())
    {
        column.setStrip(name, y, cw, height, canvas.getRgbData(), canvas.getAlphaData());
        return;
    }
    column.setStrip(name, canvas.getImage(wxRect(0, 0, cw, height)), y);
}

wxColour MultiValueGraph::getSymbolColour(const wxVariantHash& symbol)
{
    const wxColour colour = colourOf(symbol, "color");
    return colour.IsOk() ? colour : wxColour(0, 0, 0, 255);
}

wxColour MultiValueGraph::getOverLimitColour(const wxVariantHash& symbol)
{
    const wxColour colour = colourOf(symbol, "overlimitcolor");
    if (colour.IsOk())
        return colour;
    const wxColour base = getSymbolColour(symbol);
    return wxColour(255 - base.Red(), 255 - base.Green(), 255 - base.Blue(), base.Alpha());
}

void MultiValueGraph::layoutColumns()
{
    const int cw = columnWidth();
    const int width = GetClientSize().GetWidth();
    const int n = static_cast<int>(m_columns.size());
    for (int i = n - 1; i >= 0; --i)
    {
        const int x = width - (n - i) * cw;
        if (x > -cw)
        {
            m_columns[i]->x = x;
            continue;
        }
        delete m_columns[i];
        m_columns.erase(m_columns.begin() + i);
    }
}

void MultiValueGraph::dropColumnsLeftOfView()
{
    const int cw = columnWidth();
    const int width = GetClientSize().GetWidth();
    const int n = static_cast<int>(m_columns.size());
    int hidden = 0;
    while (hidden < n && width - (n - hidden) * cw <= -cw)
        ++hidden;
    for (int i = 0; i < hidden; ++i)
        delete m_columns[i];
    m_columns.erase(m_columns.begin(), m_columns.begin() + hidden);
}

void MultiValueGraph::composeColumnLayer(bool relayout)
{
    if (relayout)
        layoutColumns();
    // The layer is painted at the top reserve: what lies below the window is never seen.
    const wxSize client(GetClientSize().GetWidth(), GetClientSize().GetHeight() - topReserve());
    if (client.GetWidth() <= 0 || client.GetHeight() <= 0)
    {
        setLayerBitmap(LAYER_COLUMNS, nullptr);
        return;
    }
    // The layer's bitmap of the last pass, when it is the layer's alone, is drawn into again:
    // making one from an image costs more than all the blending of a screen.
    wxBitmap* kept = getLayerBitmap(LAYER_COLUMNS);
    if (kept != nullptr && kept->IsOk() && kept->GetSize() == client && kept->GetDepth() == 32 &&
        kept->GetRefData()->GetRefCount() == 1)
    {
        wxAlphaPixelData data(*kept);
        if (data)
        {
            auto* rows = reinterpret_cast<unsigned char*>(data.GetPixels().m_ptr);
            const auto stride = static_cast<size_t>(data.GetRowStride());
            for (int y = 0; y < client.GetHeight(); ++y)
                std::memset(rows + y * stride, 0, static_cast<size_t>(client.GetWidth()) * 4);
            for (GraphColumn* column : m_columns)
                column->compositeInto(rows, client.GetWidth(), client.GetHeight(), stride);
            return;
        }
    }
    wxImage image(client.GetWidth(), client.GetHeight(), false);
    image.SetAlpha();
    const size_t pixels = static_cast<size_t>(client.GetWidth()) * client.GetHeight();
    std::memset(image.GetData(), 0, pixels * 3);
    std::memset(image.GetAlpha(), 0, pixels);
    for (GraphColumn* column : m_columns)
        column->compositeInto(image);
    setLayerBitmap(LAYER_COLUMNS, new wxBitmap(image, 32));
}

void MultiValueGraph::shiftSelectedSymbol(int steps)
{
    if (recordCount() < m_minRecordCount)
        return;
    int16_t& shift = m_symbolShifts[m_selectedSymbol];
    shift = static_cast<int16_t>(shift + steps * 10);
    rebuildColumns();
    composeColumnLayer(true);
    requestRedraw();
}

GraphColumn* MultiValueGraph::columnAtIndex(int index) const
{
    const int n = static_cast<int>(m_columns.size());
    if (n == 0)
        return nullptr;
    index = std::max(std::min(index, recordCount() - 1), 0);
    int lo = 0;
    int hi = n + 1;
    for (int half = (hi - lo) / 2; half != 0; half = (hi - lo) / 2)
    {
        GraphColumn* probe = m_columns[lo + half - 1];
        if (probe->recordIndex == index)
            return probe;
        if (probe->recordIndex > index)
            hi = lo + half;
        else
            lo = lo + half;
    }
    return m_columns.front();
}

GraphColumn* MultiValueGraph::columnAtX(int x) const
{
    const int n = static_cast<int>(m_columns.size());
    if (n == 0)
        return nullptr;
    int lo = 0;
    int hi = n + 1;
    int best = -1;
    int lastDistance = GetClientSize().GetWidth() + 10;
    for (int half = (hi - lo) / 2; half != 0; half = (hi - lo) / 2)
    {
        const int mid = lo + half;
        GraphColumn* probe = m_columns[mid - 1];
        const int d = std::abs(probe->x - x);
        if (d < lastDistance)
            best = mid - 1;
        lastDistance = d;
        if (probe->x == x)
            return mid < 2 ? m_columns.front() : m_columns[mid - 2];
        if (probe->x > x)
            hi = mid;
        else
            lo = mid;
    }
    return best < 1 ? m_columns.front() : m_columns[best - 1];
}

GraphColumn* MultiValueGraph::nearestColumnToX(int x) const
{
    const int n = static_cast<int>(m_columns.size());
    if (n == 0)
        return nullptr;
    int lastDistance = 2 * GetClientSize().GetWidth();
    for (int i = 0; i < n; ++i)
    {
        const int d = std::abs(m_columns[i]->x - x);
        // A point is drawn at its column's right edge: nearest the first column's left edge
        // stands the first column's point, there is none before it.
        if (d > lastDistance)
            return i <= 1 ? m_columns.front() : m_columns[i - 2];
        lastDistance = d;
    }
    return m_columns.back();
}

GraphColumn* MultiValueGraph::nearestColumnToIndex(int index) const
{
    if (m_columns.empty())
        return nullptr;
    // Columns are ordered by record index: the first at or after it and the one before.
    const auto after = std::lower_bound(m_columns.begin(), m_columns.end(), index,
                                        [](const GraphColumn* column, int value) { return column->recordIndex < value; });
    if (after == m_columns.end())
        return m_columns.back();
    if ((*after)->recordIndex == index || after == m_columns.begin())
        return *after;
    GraphColumn* before = *(after - 1);
    return index - before->recordIndex <= (*after)->recordIndex - index ? before : *after;
}

GraphColumn* MultiValueGraph::snapCursorToColumn()
{
    if (m_columns.empty())
        return nullptr;
    if (m_cursorIdx < m_columns.front()->recordIndex || m_cursorIdx > m_columns.back()->recordIndex)
        return nullptr;
    GraphColumn* column = nearestColumnToIndex(m_cursorIdx);
    m_cursorIdx = column->recordIndex;
    return column;
}

void MultiValueGraph::fetchIndexes(int from, int to, std::vector<int>& indexes) const
{
    if (m_logHistory == nullptr)
        return;
    const int step = std::max(m_resolution, 1);
    const int last = recordCount() - 1;
    from = std::max(from, 0);
    if (from > std::min(to, last))
        return;
    // Each column is drawn from the record a step before it; the log's first record, which has
    // none, from itself.
    indexes.push_back(std::max(from - step, 0));
    for (int index = from; index <= std::min(to, last); index += step)
        indexes.push_back(index);
}

void MultiValueGraph::fetchRecords(int from, int to, LogRecordMaps& records)
{
    std::vector<int> indexes;
    fetchIndexes(from, to, indexes);
    if (!indexes.empty())
        m_logHistory->getRecordsAt(indexes, records);
}

void MultiValueGraph::deleteAllColumns()
{
    for (GraphColumn* column : m_columns)
        delete column;
    m_columns.clear();
}

void MultiValueGraph::replaceColumns(int from, int to)
{
    std::vector<int> indexes;
    fetchIndexes(from, to, indexes);
    renderFetched(indexes);
}

void MultiValueGraph::moveColumns(int from, int to)
{
    std::vector<int> indexes;
    fetchIndexes(from, to, indexes);
    // The first index only leads in; the columns are those after it. The shown columns that
    // stand where the new ones would are those very columns: a column is drawn from its record
    // and the one a step before, at the view's column width.
    const auto wanted = indexes.size() < 2 ? indexes.end() : indexes.begin() + 1;
    const auto begin = m_columns.empty()
                           ? indexes.end()
                           : std::lower_bound(wanted, indexes.end(), m_columns.front()->recordIndex);
    const auto end = m_columns.empty() ? indexes.end()
                                       : std::upper_bound(begin, indexes.end(), m_columns.back()->recordIndex);
    const auto keptFrom = begin == end ? m_columns.end()
                                       : std::lower_bound(m_columns.begin(), m_columns.end(), *begin,
                                                          [](const GraphColumn* column, int index) {
                                                              return column->recordIndex < index;
                                                          });
    const auto count = static_cast<size_t>(end - begin);
    bool kept = begin != end && static_cast<size_t>(m_columns.end() - keptFrom) >= count;
    for (size_t k = 0; kept && k < count; ++k)
        kept = keptFrom[static_cast<long>(k)]->recordIndex == begin[static_cast<long>(k)];
    if (!kept)
    {
        renderFetched(indexes);
        return;
    }
    // The old records go first, so that the new ones take their blocks.
    const auto keptTo = keptFrom + static_cast<long>(count);
    for (auto it = keptTo; it != m_columns.end(); ++it)
        delete *it;
    m_columns.erase(keptTo, m_columns.end());
    for (auto it = m_columns.begin(); it != keptFrom; ++it)
        delete *it;
    m_columns.erase(m_columns.begin(), keptFrom);
    auto render = [this](const std::vector<int>& some, std::vector<GraphColumn*>& fresh) {
        if (some.size() < 2 || m_logHistory == nullptr)
            return;
        renderRecords(
            [this, &some](const RecordReader& reader) {
                m_logHistory->visitRecordsAt(some, [&reader](const DoubleHash* record) { reader(record, nullptr); });
            },
            &fresh);
    };
    // In front the records up to the first kept column's; behind from the last kept one's on.
    std::vector<GraphColumn*> front;
    render(std::vector<int>(indexes.begin(), begin), front);
    std::vector<GraphColumn*> back;
    render(std::vector<int>(end - 1, indexes.end()), back);
    m_columns.insert(m_columns.begin(), front.begin(), front.end());
    m_columns.insert(m_columns.end(), back.begin(), back.end());
}
