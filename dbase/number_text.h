// The decimal text of a numeric field.
#pragma once

namespace dbase {

// Converts text as a numeric field holds it: leading white space skipped, a
// decimal number with optional sign, fraction and exponent, anything after
// it ignored. Blanks only, an empty text, or blanks with a lone decimal point
// (dBASE II's empty number) give 0.0. False when there is no number.
bool numberFromText(const char* text, double& value);

} // namespace dbase
