#pragma once
// Numbers in the made map's sentences as printf's "%.Nf" writes them, but
// always with a decimal point, whatever locale the process runs under.
#include <charconv>
#include <string>

namespace tavik::makertext {

inline std::string fixed(double value, int decimals) {
  char text[64];
  auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) return "0";
  std::string out(text, end);
  if (out == "-0" || out.find_first_not_of("-0.") == std::string::npos) {
    if (out.front() == '-') out.erase(0, 1);  // "%.0f" of -0.2 is "-0": never shown to the author
  }
  return out;
}

}  // namespace tavik::makertext
