#pragma once
// The record archive's running state as the mesh node holds it. The archive
// itself (intake, storage, replication) is a service of its own; the node
// only carries its policy, its serving flag and its status.
#include <optional>

namespace tavik {

// What the record archive keeps; its settings belong to the archive service.
struct ArchivePolicy {
  friend bool operator==(const ArchivePolicy&, const ArchivePolicy&) = default;
};

// The archive's counters, passed whole into every snapshot.
struct ArchiveStatus {
  friend bool operator==(const ArchiveStatus&, const ArchiveStatus&) = default;
};

struct ArchiveRun {
  std::optional<ArchivePolicy> policy;
  bool server = false;
  double startedAt = 0;
  bool started = false;
};

}  // namespace tavik
