#pragma once
// Number text that never depends on the process locale: strict decimal
// reading of 32-bit floats and the two printed forms the model files use.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavik {

// A whole word as a finite 32-bit float: an optional sign, digits with an
// optional point, an optional exponent, C-locale rules. Words such as "nan",
// "inf", "1,5" or hexadecimal forms, and values beyond the float range, give
// nothing. Values too small for a float read as (signed) zero.
std::optional<float> parseFloat32(std::string_view word);

// A whole word of at most 18 digits with an optional "+" or "-" sign.
std::optional<std::int64_t> parseInteger(std::string_view word);

// The shortest decimal that reads back as the same float, with ".0" on whole
// values and exponent form outside 1e-4 to 1e16 ("2.0", "1.5", "100001.0",
// "1e-05"). Not-a-number and infinities print as "nan", "inf" and "-inf".
void appendShortest(std::string& out, float value);
std::string shortestText(float value);

// The value times 10^decimals rounded half away from zero, then written with
// at most `decimals` digits after the point and no trailing zeros; "0" for
// zero, for values that aren't finite and once the scaled magnitude reaches
// 9e17. Decimals outside 0 to 18 are taken as the nearest of those two.
void appendFixed(std::string& out, double value, int decimals);
std::string fixedText(double value, int decimals);

// Whole numbers in plain decimal.
void appendInteger(std::string& out, std::int64_t value);

}  // namespace tavik
