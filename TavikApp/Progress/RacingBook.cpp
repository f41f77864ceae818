#include "TavikApp/Progress/RacingBook.h"

#include <mutex>

namespace tavik {

namespace {

std::mutex& bookLock() {
  static std::mutex lock;
  return lock;
}

RacingBook::Facts& book() {
  static RacingBook::Facts facts;
  return facts;
}

}  // namespace

RacingBook::Facts RacingBook::current() {
  std::lock_guard lock(bookLock());
  return book();
}

void RacingBook::publish(Facts facts) {
  std::lock_guard lock(bookLock());
  book() = std::move(facts);
}

}  // namespace tavik
