#include "TavikWorld/Shared/MapMemory.h"

#include <unistd.h>

#include <algorithm>

#include "TavikCore/Setup/LaunchFlags.h"

namespace tavik {

bool MapMemory::tight(std::uint64_t physicalBytes, const std::vector<std::string>& arguments) {
  if (physicalBytes < enough) return true;
  return std::find(arguments.begin(), arguments.end(), "-tavik-lowmem") != arguments.end();
}

bool MapMemory::tight() {
  static const bool value = [] {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long size = ::sysconf(_SC_PAGE_SIZE);
    std::uint64_t bytes =
        pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
    return bytes < enough || tight(bytes, LaunchFlags::shared().arguments());
  }();
  return value;
}

}  // namespace tavik
