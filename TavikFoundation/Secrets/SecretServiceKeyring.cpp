#include "TavikFoundation/Secrets/SecretServiceKeyring.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>

namespace tavik {

namespace {

const SecretSchema* schema() {
  static const SecretSchema value = {"org.tavik.Zaza.Secret",
                                     SECRET_SCHEMA_NONE,
                                     {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                      {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                     0,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr,
                                     nullptr};
  return &value;
}

// Without a session bus libsecret would try to start one; there is none to
// be had on a machine without a desktop session.
bool hasSessionBus() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address && *address;
}

struct ErrorGuard {
  GError* error = nullptr;
  ~ErrorGuard() {
    if (error) g_error_free(error);
  }
};

bool isUnavailable(const GError* error) {
  return error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
         (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_NO_SUCH_OBJECT);
}

}  // namespace

SecretServiceKeyring::SecretServiceKeyring(std::string service, std::string label)
    : service_(std::move(service)), label_(std::move(label)) {}

std::optional<std::string> SecretServiceKeyring::get(const std::string& account) const {
  if (!hasSessionBus()) return std::nullopt;
  ErrorGuard guard;
  gchar* found = secret_password_lookup_sync(schema(), nullptr, &guard.error, "service", service_.c_str(),
                                             "account", account.c_str(), nullptr);
  if (!found) return std::nullopt;
  std::string text = found;
  secret_password_free(found);  // wipes the copy libsecret made
  return text;
}

void SecretServiceKeyring::set(const std::string& text, const std::string& account) {
  if (!hasSessionBus()) throw Failure(true, "no session bus");
  ErrorGuard guard;
  bool stored = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label_.c_str(), text.c_str(),
                                           nullptr, &guard.error, "service", service_.c_str(), "account",
                                           account.c_str(), nullptr);
  if (stored) return;
  if (!guard.error) throw Failure(false, "the item wasn't stored");
  throw Failure(isUnavailable(guard.error), guard.error->message);
}

void SecretServiceKeyring::remove(const std::string& account) noexcept {
  if (!hasSessionBus()) return;
  ErrorGuard guard;
  secret_password_clear_sync(schema(), nullptr, &guard.error, "service", service_.c_str(), "account",
                             account.c_str(), nullptr);
}

bool SecretServiceKeyring::answers() {
  if (!hasSessionBus()) return false;
  ErrorGuard guard;
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &guard.error);
  if (!service) return false;
  g_object_unref(service);
  return true;
}

}  // namespace tavik
