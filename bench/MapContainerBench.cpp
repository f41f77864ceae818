// bench-links: TavikCore zip png z
// Map containers beside their peers: raw deflate (libdeflate, ours, against
// zlib), the .tavikwad zip of a 512-file, 128 MiB map against libzip, the
// height-grid PNG of a 4096 × 4096 grid against libpng, and the content hash
// of a 128 MiB map against plain SHA-256 of the same bytes (the floor).
#include <benchmark/benchmark.h>
#include <png.h>
#include <zip.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

#include "TavikCore/Container/MapPackage.h"
#include "TavikCore/Container/MapWad.h"
#include "TavikCore/Container/MapZip.h"
#include "TavikCore/Model/HeightGrid.h"
#include "TavikFoundation/Crypto/Crypto.h"

using namespace tavik;

namespace {

constexpr std::size_t mapFiles = 512;
constexpr std::size_t mapBytes = 128u << 20;

// An OBJ model's text: vertices, normals, texture coordinates and faces.
Bytes objText(std::size_t bytes, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> coord(-50, 50);
  std::string text;
  text.reserve(bytes + 64);
  char line[96];
  for (int i = 1; text.size() < bytes; ++i) {
    int n = 0;
    switch (i % 4) {
      case 0:
        n = std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", coord(rng), coord(rng), coord(rng));
        break;
      case 1:
        n = std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n", coord(rng) / 50, coord(rng) / 50, 0.5);
        break;
      case 2:
        n = std::snprintf(line, sizeof line, "vt %.4f %.4f\n", (coord(rng) + 50) / 100,
                          (coord(rng) + 50) / 100);
        break;
      default:
        n = std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n", i, i, i, i + 1, i + 1, i + 1,
                          i + 2, i + 2, i + 2);
    }
    text.append(line, static_cast<std::size_t>(n));
  }
  text.resize(bytes);
  return toBytes(text);
}

// A map folder of 512 files, 128 MiB together: mostly OBJ models, with a
// quarter already-compressed pictures that the zip must store.
const MapZip::Files& mapLikeFiles() {
  static const MapZip::Files files = [] {
    std::mt19937_64 rng(7);
    MapZip::Files out;
    std::size_t each = mapBytes / mapFiles;
    for (std::size_t i = 0; i < mapFiles; ++i) {
      if (i % 4 == 3) {
        Bytes picture(each);
        for (auto& b : picture) b = static_cast<std::uint8_t>(rng());
        out["textures/t" + std::to_string(i) + ".png"] = std::move(picture);
      } else {
        out["models/m" + std::to_string(i) + ".obj"] = objText(each, rng);
      }
    }
    return out;
  }();
  return files;
}

const Bytes& ourArchive() {
  static const Bytes archive = MapZip::write(mapLikeFiles());
  return archive;
}

MapZip::Limits roomyLimits() {
  MapZip::Limits limits;
  limits.fileBytes = 1ll << 30;
  limits.totalRawBytes = 1ll << 30;
  return limits;
}

// --- raw deflate -----------------------------------------------------------

const Bytes& deflateSample() {
  static const Bytes sample = [] {
    std::mt19937_64 rng(3);
    return objText(8u << 20, rng);
  }();
  return sample;
}

Bytes zlibDeflate(ByteView in) {
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  Bytes out(deflateBound(&s, in.size()));
  s.next_in = const_cast<Bytes::value_type*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

Bytes zlibInflate(ByteView in, std::size_t rawLength) {
  z_stream s{};
  inflateInit2(&s, -15);
  Bytes out(rawLength);
  s.next_in = const_cast<Bytes::value_type*>(in.data());
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  if (inflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib inflate failed");
  inflateEnd(&s);
  return out;
}

void BM_Deflate_Ours(benchmark::State& state) {
  const Bytes& in = deflateSample();
  std::size_t packed = 0;
  for (auto _ : state) packed = MapPackage::deflate(in)->size();
  state.SetBytesProcessed(state.iterations() * in.size());
  state.counters["ratio"] = double(packed) / in.size();
}

void BM_Deflate_Zlib(benchmark::State& state) {
  const Bytes& in = deflateSample();
  std::size_t packed = 0;
  for (auto _ : state) packed = zlibDeflate(in).size();
  state.SetBytesProcessed(state.iterations() * in.size());
  state.counters["ratio"] = double(packed) / in.size();
}

void BM_Inflate_Ours(benchmark::State& state) {
  const Bytes& in = deflateSample();
  Bytes packed = *MapPackage::deflate(in);
  for (auto _ : state) benchmark::DoNotOptimize(MapPackage::inflate(packed, in.size()));
  state.SetBytesProcessed(state.iterations() * in.size());
}

void BM_Inflate_Zlib(benchmark::State& state) {
  const Bytes& in = deflateSample();
  Bytes packed = *MapPackage::deflate(in);
  for (auto _ : state) benchmark::DoNotOptimize(zlibInflate(packed, in.size()));
  state.SetBytesProcessed(state.iterations() * in.size());
}

// --- zip -------------------------------------------------------------------

Bytes libzipWrite(const MapZip::Files& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error);
  zip_source_keep(source);
  for (const auto& [name, bytes] : files) {
    zip_source_t* entry = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    zip_file_add(archive, name.c_str(), entry, ZIP_FL_ENC_UTF_8);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("libzip write failed");
  zip_source_open(source);
  zip_source_seek(source, 0, SEEK_END);
  Bytes out(static_cast<std::size_t>(zip_source_tell(source)));
  zip_source_seek(source, 0, SEEK_SET);
  zip_source_read(source, out.data(), out.size());
  zip_source_close(source);
  zip_source_free(source);
  return out;
}

MapZip::Files libzipRead(const Bytes& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  if (!archive) throw std::runtime_error("libzip open failed");
  MapZip::Files files;
  zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t info;
    zip_stat_index(archive, i, 0, &info);
    Bytes data(info.size);
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    if (zip_fread(file, data.data(), data.size()) != static_cast<zip_int64_t>(data.size()))
      throw std::runtime_error("libzip read failed");
    zip_fclose(file);
    files.emplace(info.name, std::move(data));
  }
  zip_close(archive);
  return files;
}

void BM_ZipWrite_Ours(benchmark::State& state) {
  const auto& files = mapLikeFiles();
  ourArchive();
  std::size_t size = 0;
  for (auto _ : state) size = MapZip::write(files).size();
  state.SetBytesProcessed(state.iterations() * mapBytes);
  state.counters["archiveMiB"] = double(size) / (1 << 20);
}

void BM_ZipWrite_Libzip(benchmark::State& state) {
  const auto& files = mapLikeFiles();
  std::size_t size = 0;
  for (auto _ : state) size = libzipWrite(files).size();
  state.SetBytesProcessed(state.iterations() * mapBytes);
  state.counters["archiveMiB"] = double(size) / (1 << 20);
}

void BM_ZipRead_Ours(benchmark::State& state) {
  const Bytes& archive = ourArchive();
  auto limits = roomyLimits();
  for (auto _ : state) benchmark::DoNotOptimize(MapZip::read(archive, limits));
  state.SetBytesProcessed(state.iterations() * mapBytes);
}

void BM_ZipRead_Libzip(benchmark::State& state) {
  const Bytes& archive = ourArchive();
  if (libzipRead(archive) != mapLikeFiles()) state.SkipWithError("libzip read something else");
  for (auto _ : state) benchmark::DoNotOptimize(libzipRead(archive));
  state.SetBytesProcessed(state.iterations() * mapBytes);
}

// --- height grid -----------------------------------------------------------

constexpr std::int64_t gridSide = 4096;

// Rolling terrain with a little noise, as a real survey gives.
const std::vector<std::uint16_t>& terrain() {
  static const std::vector<std::uint16_t> samples = [] {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> noise(-40, 40);
    std::vector<std::uint16_t> out(gridSide * gridSide);
    for (std::int64_t r = 0; r < gridSide; ++r)
      for (std::int64_t c = 0; c < gridSide; ++c) {
        double h =
            32768 + 12000 * std::sin(c / 310.0) * std::cos(r / 470.0) + 6000 * std::sin((c + r) / 97.0);
        out[r * gridSide + c] = static_cast<std::uint16_t>(h + noise(rng));
      }
    return out;
  }();
  return samples;
}

const Bytes& terrainPNG() {
  static const Bytes png = HeightGrid::encodePNG(gridSide, gridSide, terrain());
  return png;
}

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

struct ReadCursor {
  const Bytes* bytes;
  std::size_t at;
};

void readFromBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
  if (cursor->at + length > cursor->bytes->size()) png_error(png, "read past the end");
  std::memcpy(data, cursor->bytes->data() + cursor->at, length);
  cursor->at += length;
}

Bytes libpngEncode(const std::vector<std::uint16_t>& samples) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendToBytes, nullptr);
  png_set_IHDR(png, info, gridSide, gridSide, 16, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_SUB);  // the filter ours writes
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  std::vector<std::uint8_t> row(2 * gridSide);
  for (std::int64_t r = 0; r < gridSide; ++r) {
    for (std::int64_t c = 0; c < gridSide; ++c) {
      row[2 * c] = static_cast<std::uint8_t>(samples[r * gridSide + c] >> 8);
      row[2 * c + 1] = static_cast<std::uint8_t>(samples[r * gridSide + c]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint16_t> libpngDecode(const Bytes& bytes) {
  ReadCursor cursor{&bytes, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &cursor, readFromBytes);
  png_read_info(png, info);
  auto width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  std::vector<std::uint16_t> samples(std::size_t{width} * height);
  std::vector<std::uint8_t> row(2 * width);
  for (png_uint_32 r = 0; r < height; ++r) {
    png_read_row(png, row.data(), nullptr);
    for (png_uint_32 c = 0; c < width; ++c)
      samples[std::size_t{r} * width + c] = static_cast<std::uint16_t>(row[2 * c] << 8 | row[2 * c + 1]);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return samples;
}

constexpr std::int64_t gridBytes = 2 * gridSide * gridSide;

void BM_HeightGridEncode_Ours(benchmark::State& state) {
  terrain();
  std::size_t size = 0;
  for (auto _ : state) size = HeightGrid::encodePNG(gridSide, gridSide, terrain()).size();
  state.SetBytesProcessed(state.iterations() * gridBytes);
  state.counters["fileMiB"] = double(size) / (1 << 20);
}

void BM_HeightGridEncode_Libpng(benchmark::State& state) {
  terrain();
  std::size_t size = 0;
  for (auto _ : state) size = libpngEncode(terrain()).size();
  state.SetBytesProcessed(state.iterations() * gridBytes);
  state.counters["fileMiB"] = double(size) / (1 << 20);
}

void BM_HeightGridDecode_Ours(benchmark::State& state) {
  if (HeightGrid::decodePNG(terrainPNG(), HeightGrid::maxSide).samples != terrain())
    state.SkipWithError("decoded something else");
  for (auto _ : state) benchmark::DoNotOptimize(HeightGrid::decodePNG(terrainPNG(), HeightGrid::maxSide));
  state.SetBytesProcessed(state.iterations() * gridBytes);
}

void BM_HeightGridDecode_Libpng(benchmark::State& state) {
  if (libpngDecode(terrainPNG()) != terrain()) state.SkipWithError("libpng decoded something else");
  for (auto _ : state) benchmark::DoNotOptimize(libpngDecode(terrainPNG()));
  state.SetBytesProcessed(state.iterations() * gridBytes);
}

// --- content hash ----------------------------------------------------------

void BM_ContentHash_Ours(benchmark::State& state) {
  MapWad wad{mapLikeFiles()};
  for (auto _ : state) benchmark::DoNotOptimize(wad.contentHash());
  state.SetBytesProcessed(state.iterations() * mapBytes);
}

void BM_ContentHash_PlainSHA256(benchmark::State& state) {
  Bytes all;
  all.reserve(mapBytes);
  for (const auto& [name, bytes] : mapLikeFiles()) all.insert(all.end(), bytes.begin(), bytes.end());
  for (auto _ : state) benchmark::DoNotOptimize(crypto::sha256(all));
  state.SetBytesProcessed(state.iterations() * mapBytes);
}

}  // namespace

BENCHMARK(BM_Deflate_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deflate_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inflate_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipWrite_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipWrite_Libzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipRead_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipRead_Libzip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HeightGridEncode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightGridEncode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightGridDecode_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightGridDecode_Libpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentHash_Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ContentHash_PlainSHA256)->Unit(benchmark::kMillisecond)->UseRealTime();
