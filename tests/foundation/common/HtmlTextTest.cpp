/*
 * Feeds small pieces of catalogue markup to HtmlText::toPlain and compares the whole plain text,
 * line breaks included. The rows share one loop, and the trace text names the row that failed.
 */
#include "foundation/common/HtmlText.h"

#include <gtest/gtest.h>

TEST(HtmlTextTest, CatalogueMarkupBecomesPlainLines)
{
    // In the last row the outer counter survives the inner list: a is 1, b starts again at 1, and
    // c goes on with 2.
    const struct
    {
        const char* what;
        const char* html;
        const char* plain;
    } rows[] = {
        {"plain text stays", "No tags here", "No tags here"},
        {"bold goes, a break is a line", "<b>Title</b><br>Body", "Title\nBody"},
        {"ordered items are numbered", "<b>Do:</b><ol><li>One.</li><li>Two.</li></ol>", "Do:\n1. One.\n2. Two."},
        {"other items get a dash", "List<ul><li>a</li><li>b</li></ul>after", "List\n- a\n- b\nafter"},
        {"paragraphs are lines", "<p>First</p><p>Second</p>", "First\nSecond"},
        {"tags in any case with attributes", "<B>x</B><BR/><Font color='red'>y</font>", "x\ny"},
        {"entities are decoded once", "a &lt;b&gt; &amp;amp; &quot;c&quot; &#39;d&#39;", "a <b> &amp; \"c\" 'd'"},
        {"a lone angle bracket is text", "1 < 2", "1 < 2"},
        {"nested lists number on their own", "<ol><li>a<ol><li>b</li></ol></li><li>c</li></ol>", "1. a\n1. b\n2. c"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(HtmlText::toPlain(wxString::FromUTF8(row.html)), wxString::FromUTF8(row.plain));
    }
}
