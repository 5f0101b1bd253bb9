/*
 * Turns function signatures as different compilers spell them into one form for traces, checked by
 * a table of input and output pairs. The parameter list goes, while qualifiers after it and the
 * template note in square brackets stay. A pointer or reference sign moves from the name to the
 * type.
 */
#include "foundation/common/SignatureName.h"

#include <gtest/gtest.h>

TEST(SignatureNameTest, ParametersGoAndEitherCompilersSpellingGivesTheSameTrace)
{
    // The "(anonymous namespace)" rows matter most: those parentheses are not a parameter list, so
    // they must become "{anonymous}" and not be cut as one.
    const struct
    {
        const char* signature;
        const char* trace;
    } cases[] = {
        {"void Foo::bar(int, const wxString&) const", "void Foo::bar() const"},
        {"virtual QuorControlBase* TableEditorFactory::CreateWidget()",
         "virtual QuorControlBase* TableEditorFactory::CreateWidget()"},
        {"virtual QuorControlBase *TableEditorFactory::CreateWidget()",
         "virtual QuorControlBase* TableEditorFactory::CreateWidget()"},
        {"const wxString &Desc::name(const char *) const", "const wxString& Desc::name() const"},
        {"char **Table::rows(int *)", "char** Table::rows()"},
        {"A<T>::A(wxWindow*) [with T = {anonymous}::Canvas]", "A<T>::A() [with T = {anonymous}::Canvas]"},
        {"A<(anonymous namespace)::Canvas>::A(wxWindow *) [T = (anonymous namespace)::Canvas]",
         "A<{anonymous}::Canvas>::A() [T = {anonymous}::Canvas]"},
        {"no list at all", "no list at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(signatureName(c.signature), c.trace) << c.signature;
}
