// bench-links: TavikNet
// Sealing and opening the mesh's frames beside the bare OpenSSL calls on the
// same bytes: the signed frames cost one Ed25519 sign or verify, link frames
// one HMAC-SHA256; the difference is our framing and copies.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "TavikNet/Wire/Wire.h"

namespace {

using namespace tavik;

Identity benchIdentity() {
  Identity::Seed seed{};
  seed.fill(0x5A);
  return Identity(seed, 1);
}

LinkSecret benchSecret(bool outbound) {
  std::array<std::uint8_t, 32> key;
  key.fill(0x33);
  return LinkSecret(key, outbound);
}

const Bytes payload(400, 0xAB);  // a typical hello payload

void SignedSeal(benchmark::State& state) {
  Identity id = benchIdentity();
  for (auto _ : state) benchmark::DoNotOptimize(Wire::seal(Wire::SignedKind::hello, payload, id, 1));
  state.SetItemsProcessed(state.iterations());
}

void SignedOpen(benchmark::State& state) {
  Bytes frame = Wire::seal(Wire::SignedKind::hello, payload, benchIdentity(), 1);
  for (auto _ : state) benchmark::DoNotOptimize(Wire::open(frame));
  state.SetItemsProcessed(state.iterations());
}

void BareEd25519Sign(benchmark::State& state) {
  Identity id = benchIdentity();
  Bytes message(payload.size() + 44, 1);
  EVP_PKEY* key = EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, id.privateKey().data(), 32);
  unsigned char signature[64];
  for (auto _ : state) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t length = sizeof signature;
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
    EVP_DigestSign(context, signature, &length, message.data(), message.size());
    EVP_MD_CTX_free(context);
    benchmark::DoNotOptimize(signature);
  }
  EVP_PKEY_free(key);
  state.SetItemsProcessed(state.iterations());
}

void BareEd25519Verify(benchmark::State& state) {
  Identity id = benchIdentity();
  Bytes frame = Wire::seal(Wire::SignedKind::hello, payload, id, 1);
  ByteView signedPart = ByteView(frame).first(frame.size() - 64);
  ByteView signature = ByteView(frame).subspan(frame.size() - 64);
  for (auto _ : state) {
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, id.publicKey().data(), 32);
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key);
    int ok = EVP_DigestVerify(context, signature.data(), 64, signedPart.data(), signedPart.size());
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations());
}

void LinkSeal(benchmark::State& state) {
  LinkSecret secret = benchSecret(false);
  Bytes small(state.range(0), 0xCD);
  for (auto _ : state) benchmark::DoNotOptimize(Wire::seal(Wire::LinkKind::presence, small, 7, 9, secret));
  state.SetItemsProcessed(state.iterations());
}

void LinkOpen(benchmark::State& state) {
  Bytes small(state.range(0), 0xCD);
  Bytes frame = Wire::seal(Wire::LinkKind::presence, small, 7, 9, benchSecret(false));
  LinkSecret receiver = benchSecret(true);
  for (auto _ : state) {
    auto parsed = Wire::frame(frame);
    benchmark::DoNotOptimize(parsed && parsed->isGenuine(receiver));
  }
  state.SetItemsProcessed(state.iterations());
}

void BareHMAC(benchmark::State& state) {
  Bytes input(state.range(0) + 12, 0xCD);
  unsigned char key[32];
  std::fill(std::begin(key), std::end(key), 0x33);
  unsigned char mac[32];
  unsigned int length = 0;
  for (auto _ : state) {
    HMAC(EVP_sha256(), key, sizeof key, input.data(), input.size(), mac, &length);
    benchmark::DoNotOptimize(mac);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(SignedSeal);
BENCHMARK(BareEd25519Sign);
BENCHMARK(SignedOpen);
BENCHMARK(BareEd25519Verify);
BENCHMARK(LinkSeal)->Arg(40)->Arg(1000);
BENCHMARK(LinkOpen)->Arg(40)->Arg(1000);
BENCHMARK(BareHMAC)->Arg(40)->Arg(1000);

}  // namespace
