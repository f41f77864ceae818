#pragma once
// Readers of the landmark book's records that stand on their own: placed
// models, sites, a landmark's signs and its picture board. Used by the book
// reader only.
#include <string>

#include "TavikCore/Books/LandmarkBook.h"

namespace tavik {

struct LandmarkRecords {
  static LandmarkBook::Placed placed(const JSONValue& value, const std::string& path);
  static LandmarkBook::Site site(const JSONValue& value, const std::string& path);
  static LandmarkBook::Sign sign(const JSONValue& value, const std::string& path);
  static LandmarkBook::Board board(const JSONValue& value, const std::string& path);
};

}  // namespace tavik
