#pragma once
// The process-wide switch a host that simulates many nodes in one process
// turns on before it creates any node: signed frames and link codes are then
// neither made nor checked. Nothing in the system itself turns it on.
#include <atomic>

namespace tavik::NetSimulation {

inline std::atomic<bool> skipCrypto{false};

}  // namespace tavik::NetSimulation
