/*
 * Takes the whole run of digits and points off the stream but converts its longest valid prefix,
 * so 1.2.3 gives 1.2.
 */
#include "formats/expressions/CalculatorLevels.h"

#include "formats/expressions/CLocaleChar.h"
#include "formats/expressions/CLocaleNumber.h"

#include <string>

double CalculatorLevels::readNumber(std::istream& input)
{
    std::string run;
    for (int c = input.peek(); c == '.' || CLocaleChar::isDigit(c); c = input.peek())
        run += static_cast<char>(input.get());
    return CLocaleNumber::readLeading(run.c_str());
}
