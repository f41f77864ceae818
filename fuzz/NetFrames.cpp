// fuzz-links: TavikNet
// Every datagram a node receives goes through these parsers first: the three
// frame parsers and the endpoint forms must refuse anything malformed without
// reading outside the bytes, and what they accept must re-encode to the input.
#include <cstdlib>

#include "TavikNet/Address/Endpoint.h"
#include "TavikNet/Bytes/ByteReader.h"
#include "TavikNet/Bytes/ByteWriter.h"
#include "TavikNet/Wire/Wire.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavik;
  ByteView bytes(data, size);
  if (auto s = Wire::peek(bytes)) {
    if (s->raw.size() != size || s->payload.size() + Wire::signedOverhead != size) std::abort();
    Wire::verify(*s);
  }
  if (auto f = Wire::frame(bytes)) {
    if (f->covered.size() + f->code.size() != size || f->payload.size() + Wire::linkOverhead != size)
      std::abort();
  }
  if (auto c = Wire::readCookie(bytes)) {
    if (Wire::cookie(c->cookie, c->echo) != Bytes(bytes.begin(), bytes.end())) std::abort();
  }
  if (auto e = Endpoint::fromCompact(bytes)) {
    if (Endpoint::fromCompact(e->compact()) != e) std::abort();
    e->description();
  }
  ByteReader reader(bytes);
  if (auto e = Endpoint::read(reader)) {
    ByteWriter w;
    e->write(w);
    ByteReader again(w.data());
    if (Endpoint::read(again) != e) std::abort();
  }
  Endpoint::parse(asText(bytes));
  return 0;
}
