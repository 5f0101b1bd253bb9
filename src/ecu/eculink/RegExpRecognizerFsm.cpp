/*
 * Turns an expression into a list of one-character patterns and steps through it as bytes arrive.
 * The constructor cuts out the parenthesised groups, addToken repeats a group by its count, and
 * the finished list is compiled entry for entry. Between calls m_step equals the number of
 * characters in m_received, so a mismatch has to set back both.
 */
#include "ecu/eculink/RegExpRecognizerFsm.h"

#include "ecu/eculink/TxData.h"

#include <wx/regex.h>

#include <algorithm>
#include <cstdint>
#include <vector>

RegExpRecognizerFsm::RegExpRecognizerFsm(const wxString& expression) : m_expression(expression), m_step(0)
{
    // Text outside the groups is ignored; a group runs to the first ')' after its '('.
    wxString token;
    bool inGroup = false;
    for (const wxUniChar c : expression)
    {
        if (!inGroup)
        {
            if (c == '(')
            {
                inGroup = true;
                token = c;
            }
            continue;
        }
        token << c;
        if (c == ')')
        {
            addToken(token);
            inGroup = false;
        }
    }
    for (const wxString& pattern : m_patterns)
        m_compiled.push_back(std::make_unique<wxRegEx>(pattern, wxRE_ADVANCED));
}

RegExpRecognizerFsm::~RegExpRecognizerFsm() = default;

void RegExpRecognizerFsm::addToken(const wxString& token)
{
    const int brace = token.Find('{');
    if (brace == wxNOT_FOUND)
    {
        m_patterns.push_back(token);
        return;
    }
    // Only the first count of a group counts: "(\d{6})" is "(\d)" six times.
    const wxString count = token.Mid(brace + 1).BeforeFirst('}');
    unsigned long repeat = 0;
    // A count that is not a plain number, such as "2,3", drops the whole group, so the answer has
    // no position for it.
    if (count.empty() || !std::all_of(count.begin(), count.end(), [](wxUniChar c) { return c >= '0' && c <= '9'; }) ||
        !count.ToULong(&repeat, 10))
        return;
    // For "(\d{6})" the brace is at index 3, so the text before it is "(\d" and the closing
    // parenthesis must be put back.
    const wxString single = token.Left(brace) + ")";
    for (unsigned long i = 0; i < repeat; ++i)
        m_patterns.push_back(single);
}

bool RegExpRecognizerFsm::push(char byte)
{
    if (m_patterns.empty() || m_step >= m_patterns.size())
        return false;
    const wxString character(wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(byte))));
    m_received << character;
    const wxRegEx& pattern = *m_compiled[m_step];
    if (pattern.IsValid() && pattern.Matches(character))
    {
        ++m_step;
        return m_step == m_patterns.size();
    }
    m_step = 0;
    m_received.clear();
    return false;
}

void RegExpRecognizerFsm::reset()
{
    m_step = 0;
    m_received.clear();
}

TxData* RegExpRecognizerFsm::getData()
{
    // The bytes as they came, one per character, whatever the locale makes of them.
    std::vector<uint8_t> bytes;
    bytes.reserve(m_received.length());
    // Each character was made from one byte in push, so its value fits 0 to 255 and the cast loses
    // nothing.
    for (const wxUniChar c : m_received)
        bytes.push_back(static_cast<uint8_t>(c.GetValue()));
    return new TxData(bytes.data(), static_cast<int32_t>(bytes.size()));
}
