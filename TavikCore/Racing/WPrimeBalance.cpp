#include "TavikCore/Racing/WPrimeBalance.h"

#include <algorithm>

namespace tavik {

WPrimeBalance::WPrimeBalance(double ftp, double capacity)
    : cp(std::max(ftp, 50.0)), capacity(capacity), balance(capacity) {}

void WPrimeBalance::update(double power, double dt) {
  if (power > cp)
    balance -= dt * (power - cp);
  else if (capacity > 0)
    balance += dt * (cp - power) * (capacity - balance) / capacity;
  balance = std::clamp(balance, 0.0, std::max(capacity, 0.0));
}

double WPrimeBalance::fraction() const {
  if (!(capacity > 0)) return 0;
  const double share = balance / capacity;
  return share <= 0 ? 0 : std::min(share, 1.0);
}

}  // namespace tavik
