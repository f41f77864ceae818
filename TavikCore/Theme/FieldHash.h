#pragma once
// Member-wise hashing for the map books' plain records. A record type adds
// its own overload of `mix` in a hasher derived as `struct H : FieldHasher<H>`
// (with `using FieldHasher<H>::mix;`); `FieldHash` is the plain one.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace tavik {

template <class Self>
struct FieldHasher {
  std::size_t seed = 0;

  void combine(std::size_t h) { seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

  template <class... Fields>
  Self& operator()(const Fields&... fields) {
    (self().mix(fields), ...);
    return self();
  }

  // +0 and -0 are equal, so they hash alike.
  void mix(double d) { combine(std::hash<double>()(d == 0 ? 0.0 : d)); }
  void mix(const std::string& s) { combine(std::hash<std::string>()(s)); }
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  void mix(T value) { combine(static_cast<std::size_t>(value) + 1); }
  template <class T>
  void mix(const std::optional<T>& value) {
    combine(value.has_value());
    if (value) self().mix(*value);
  }
  template <class T>
  void mix(const std::vector<T>& values) {
    combine(values.size());
    for (const auto& value : values) self().mix(value);
  }
  template <class K, class V>
  void mix(const std::map<K, V>& values) {
    combine(values.size());
    for (const auto& [key, value] : values) self()(key, value);
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

struct FieldHash : FieldHasher<FieldHash> {};

}  // namespace tavik
