#include "TavikCore/Container/ParallelEach.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace tavik {

namespace {
// Below this much data, starting threads costs more than it saves.
constexpr std::size_t parallelBytes = 4u << 20;
// The machine is shared with the rest of the studio; a few threads suffice.
constexpr unsigned maxThreads = 8;
}  // namespace

void parallelEach(std::size_t count, std::size_t workBytes, const std::function<void(std::size_t)>& job) {
  std::atomic<std::size_t> next{0};
  std::atomic_flag failed;
  std::exception_ptr failure;
  auto work = [&] {
    try {
      for (std::size_t i; !failed.test() && (i = next++) < count;) job(i);
    } catch (...) {
      if (!failed.test_and_set()) failure = std::current_exception();
    }
  };
  unsigned threads = workBytes < parallelBytes
                         ? 1
                         : static_cast<unsigned>(std::min<std::size_t>(
                               {std::max(1u, std::thread::hardware_concurrency()), maxThreads, count}));
  {
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tavik
