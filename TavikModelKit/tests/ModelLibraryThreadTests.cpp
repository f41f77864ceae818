#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "TavikModelKit/Library/ModelLibrary.h"

namespace tavik {
namespace {

// Many builders ask for the same and different models at once, while the
// shell empties the caches now and then.
TEST(ModelLibraryThreadTest, ConcurrentLoadsAndReleases) {
  ModelLibrary::useResources(TAVIK_CONTENT);
  ModelLibrary::release();
  const char* names[] = {"crate", "tree", "base:tree", "house", "lamp", "cow", "bird", "missing"};
  std::atomic<int> found{0};
  std::vector<std::thread> pool;
  for (int t = 0; t < 6; ++t)
    pool.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        auto level = i % 3 == 0 ? ModelLibrary::Level::far : ModelLibrary::Level::near;
        if (auto m = ModelLibrary::model(names[(t + i) % 8], level)) {
          ModelLibrary::Sink sink;
          m->add(sink, glm::mat4(1));
          found.fetch_add(sink.triangles() > 0 ? 1 : 0);
        }
        if (t == 0 && i % 10 == 9) ModelLibrary::release();
        if (t == 1) ModelLibrary::setPrefersHi(i % 2 == 0);
      }
    });
  for (auto& th : pool) th.join();
  ModelLibrary::setPrefersHi(false);
  EXPECT_GT(found.load(), 0);
}

}  // namespace
}  // namespace tavik
