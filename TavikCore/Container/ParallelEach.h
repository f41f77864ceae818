#pragma once
// Runs a job once for each index on a few threads when there is enough work
// to pay for them. Jobs must touch only their own index's data.
#include <cstddef>
#include <functional>

namespace tavik {

// Below `parallelBytes` of work everything runs on the calling thread. The
// first exception a job throws is rethrown once every thread has stopped.
void parallelEach(std::size_t count, std::size_t workBytes, const std::function<void(std::size_t)>& job);

}  // namespace tavik
