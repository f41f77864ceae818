#pragma once
// One element of a list from outside, read or left absent: a single bad
// element must not spoil the whole list. Nothing is converted; a value of the
// wrong JSON type leaves the whole element absent.
#include <optional>
#include <utility>

#include "TavikFoundation/JSON/JSONValue.h"
#include "TavikFoundation/JSON/MapDecodeError.h"

namespace tavik {

template <class T>
struct Lenient {
  std::optional<T> value;

  // `reader` reads a T from the element and throws MapDecodeError when it can't.
  template <class Reader>
  static Lenient read(const JSONValue& element, Reader&& reader) {
    try {
      return {std::forward<Reader>(reader)(element)};
    } catch (const MapDecodeError&) {
      return {};
    }
  }
};

}  // namespace tavik
