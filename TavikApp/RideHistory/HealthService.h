#pragma once
// What the screens show of saving rides to a health store and of taking the
// rider's weight from it. This system links no health store: the state is
// filled by whoever connects one, and the weight offer's rule lives here.
// Main thread only.
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "TavikFoundation/Defaults/UserDefaults.h"
#include "TavikFoundation/Runtime/Observable.h"
#include "TavikNet/Bytes/UUID.h"

namespace tavik {

class HealthService {
 public:
  static constexpr const char* savedKey = "tavik.health.saved";
  static constexpr const char* declinedKey = "tavik.health.declinedWeight";

  struct Failed {
    std::string message;
    friend bool operator==(const Failed&, const Failed&) = default;
  };
  struct Working {
    friend bool operator==(const Working&, const Working&) = default;
  };
  struct Done {
    friend bool operator==(const Done&, const Done&) = default;
  };
  using State = std::variant<Failed, Working, Done>;

  struct Weight {
    double kg = 0;
    double date = 0;  // seconds since 1970
    friend bool operator==(const Weight&, const Weight&) = default;
  };

  explicit HealthService(UserDefaults& defaults) : defaults_(defaults) {}

  const bool isAvailable = false;
  Observable<bool> asked{false};
  Observable<bool> canSave{false};
  Observable<std::optional<Weight>> weight;        // `publish` it: every setting notifies
  Observable<std::map<std::string, State>> saves;  // by the ride's UUID text

  bool isSaved(const UUID& ride) const;
  std::optional<double> weightOffer(double profileKg, double now) const;
  void declineWeight();

 private:
  UserDefaults& defaults_;
};

}  // namespace tavik
