#pragma once
// How much of a rider's work capacity above threshold is left, second by
// second: spent above critical power, refilled more slowly as it fills.
namespace tavik {

struct WPrimeBalance {
  double cp = 50;       // watts
  double capacity = 0;  // joules
  double balance = 0;   // joules, within 0 and capacity after an update

  WPrimeBalance() = default;
  // Critical power is the threshold, but never below 50 W; starts full.
  WPrimeBalance(double ftp, double capacity);

  void update(double power, double dt);
  double fraction() const;
};

}  // namespace tavik
