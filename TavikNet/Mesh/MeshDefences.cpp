#include "TavikNet/Mesh/MeshDefences.h"

#include <algorithm>

#include "TavikFoundation/Crypto/Crypto.h"

namespace tavik {

MeshDefences::Key MeshDefences::randomKey() {
  Bytes random = crypto::randomBytes(32);
  Key key;
  std::copy(random.begin(), random.end(), key.begin());
  return key;
}

void MeshDefences::rearm(double g, double now) {
  greetBudget = TokenBucket(20 * g, 40 * g, now);
  cookieBudget = TokenBucket(200 * g, 200 * g, now);
  greetOutBudget = TokenBucket(60 * g, 120 * g, now);
  itemChecks = TokenBucket(300 * g, 600 * g, now);
  cookieKeyAt = now;
}

}  // namespace tavik
