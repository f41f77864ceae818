#include "Tavik_Zaza/Maker/TerrainTiles.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <numbers>
#include <thread>

#include "Tavik_Zaza/Maker/RGBPNG.h"

namespace tavik {

namespace {

constexpr std::int64_t tileCap = 16 * 1024 * 1024;

struct TileRange {
  int zoom;
  std::int64_t x0, y0, x1, y1;
  std::int64_t count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

TileRange range(double south, double west, double north, double east, int zoom) {
  auto [nwx, nwy] = TerrainTiles::pixel(north, west, zoom);
  auto [sex, sey] = TerrainTiles::pixel(south, east, zoom);
  std::int64_t last = (std::int64_t{1} << zoom) - 1;
  auto index = [last](double p) { return std::clamp<std::int64_t>(std::floor(p / 256), 0, last); };
  return {zoom, index(nwx), index(nwy), index(sex), index(sey)};
}

TileRange chooseZoom(double south, double west, double north, double east, double metresPerPixel,
                     int maxTiles) {
  double midLat = (north + south) / 2 * std::numbers::pi / 180;
  for (int z = 14; z >= 9; --z) {
    TileRange r = range(south, west, north, east, z);
    double resolution = 156543.03392 * std::cos(midLat) / std::ldexp(1.0, z);
    if (r.count() <= maxTiles && resolution >= metresPerPixel / 2) return r;
  }
  return range(south, west, north, east, 8);
}

void checkBox(double south, double west, double north, double east) {
  bool finite = std::isfinite(south) && std::isfinite(west) && std::isfinite(north) && std::isfinite(east);
  if (!finite || south > north || west > east || south < -90 || north > 90 || west < -180 || east > 180)
    throw TerrainError("The area for the terrain's heights isn't a proper box of latitudes and longitudes.");
}

bool isCancel(const std::exception& e) {
  if (dynamic_cast<const TaskCancelled*>(&e)) return true;
  auto* f = dynamic_cast<const HttpClient::Failure*>(&e);
  return f && f->kind == HttpClient::Failure::Kind::cancelled;
}

// Fetches the listed tiles on up to six threads and hands each finished one to
// the calling thread, which alone touches the grid and the progress.
class TileFetches {
 public:
  using Done = std::function<void(std::size_t, TerrainTiles::Heights&&)>;

  TileFetches(const TerrainTiles& tiles, int zoom, std::vector<std::pair<std::int64_t, std::int64_t>> list)
      : tiles_(tiles), zoom_(zoom), list_(std::move(list)) {}

  void run(const Done& done, const HttpCancel* cancel) {
    std::vector<std::thread> workers;
    int count = std::min<int>(TerrainTiles::fetchesAtOnce, static_cast<int>(list_.size()));
    for (int i = 0; i < count; ++i) workers.emplace_back([this] { work(); });
    try {
      collect(done, cancel);
    } catch (...) {
      stop_.cancel();
      for (auto& w : workers) w.join();
      throw;
    }
    for (auto& w : workers) w.join();
  }

 private:
  struct Finished {
    std::size_t index;
    TerrainTiles::Heights heights;
    std::exception_ptr error;
  };

  void work() {
    for (std::size_t i = next_++; i < list_.size() && !stop_.cancelled(); i = next_++) {
      Finished f{i, {}, nullptr};
      try {
        f.heights = tiles_.tile(zoom_, list_[i].first, list_[i].second, &stop_);
      } catch (...) {
        f.error = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      finished_.push_back(std::move(f));
      ready_.notify_one();
    }
  }

  void collect(const Done& done, const HttpCancel* cancel) {
    for (std::size_t got = 0; got < list_.size(); ++got) {
      std::unique_lock lock(mutex_);
      // The caller's cancel is an outside flag, so it is looked at while waiting.
      while (finished_.empty()) {
        checkCancel(cancel);
        ready_.wait_for(lock, std::chrono::milliseconds(20));
      }
      Finished f = std::move(finished_.front());
      finished_.pop_front();
      lock.unlock();
      checkCancel(cancel);
      if (f.error) std::rethrow_exception(f.error);
      done(f.index, std::move(f.heights));
    }
  }

  const TerrainTiles& tiles_;
  int zoom_;
  std::vector<std::pair<std::int64_t, std::int64_t>> list_;
  std::atomic<std::size_t> next_{0};
  HttpCancel stop_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Finished> finished_;
};

}  // namespace

std::pair<double, double> TerrainTiles::pixel(double lat, double lon, int zoom) {
  double scale = 256 * std::ldexp(1.0, zoom);
  double phi = std::clamp(lat, -85.05, 85.05) * std::numbers::pi / 180;
  double x = (lon + 180) / 360 * scale;
  double y = (1 - std::log(std::tan(phi) + 1 / std::cos(phi)) / std::numbers::pi) / 2 * scale;
  return {x, y};
}

TerrainTiles::Heights TerrainTiles::decode(ByteView png) {
  RGBPNG::Image image = RGBPNG::decode(png);
  if (image.width != tileSide || image.height != tileSide)
    throw TerrainError("a terrain tile is " + std::to_string(image.width) + " × " +
                       std::to_string(image.height) + ", not 256 × 256");
  Heights heights(tileSamples);
  for (int k = 0; k < tileSamples; ++k) {
    const std::uint8_t* p = image.pixels.data() + static_cast<std::size_t>(k) * image.channels;
    heights[k] = (float(p[0]) * 256.0f + float(p[1])) + float(p[2]) * (1.0f / 256.0f) + -32768.0f;
  }
  return heights;
}

std::string TerrainTiles::describe(const std::exception* error) {
  if (!error) return "no answer";
  if (auto* f = dynamic_cast<const HttpClient::Failure*>(error)) {
    if (f->kind == HttpClient::Failure::Kind::timedOut) return "the server took too long";
  }
  if (auto* t = dynamic_cast<const TerrainError*>(error)) return t->description();
  return error->what();
}

std::string TerrainTiles::tileURL(int z, std::int64_t x, std::int64_t y) const {
  return std::string(secure ? "https://" : "http://") + host + "/elevation-tiles-prod/terrarium/" +
         std::to_string(z) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
}

std::optional<std::filesystem::path> TerrainTiles::cacheFile(int z, std::int64_t x, std::int64_t y) const {
  if (!cache) return std::nullopt;
  return *cache / "terrarium" / std::to_string(z) / std::to_string(x) / (std::to_string(y) + ".png");
}

TerrainTiles::Heights TerrainTiles::tile(int z, std::int64_t x, std::int64_t y,
                                         const HttpCancel* cancel) const {
  auto file = cacheFile(z, x, y);
  if (file) {
    if (auto bytes = readCacheFile(*file, tileCap)) {
      try {
        return decode(*bytes);
      } catch (const TerrainError&) {
        // A damaged cached tile is fetched again and replaced.
      }
    }
  }
  HttpRequest request;
  request.url = tileURL(z, x, y);
  request.headers = {{"User-Agent", "Tavik Zaza"}};
  request.timeout = std::chrono::seconds(30);
  request.maxBytes = tileCap;
  for (int k = 0;; ++k) {
    checkCancel(cancel);
    try {
      HttpResponse response = session.perform(request, {}, cancel);
      if (response.status == 403 || response.status == 404) return Heights(tileSamples, 0.0f);
      if (response.status != 200)
        throw TerrainError("the terrain server answered " + std::to_string(response.status));
      Heights heights = decode(asBytes(response.body));
      if (file) writeCacheFile(*file, asBytes(response.body));
      return heights;
    } catch (const std::exception& e) {
      if (isCancel(e)) throw TaskCancelled();
      if (k + 1 == triesPerTile)
        throw TerrainError("Couldn't download the terrain's heights (" + describe(&e) +
                           "). Check the internet connection, or use the heights in the GPX file.");
    }
    checkCancel(cancel);
    wait(std::chrono::milliseconds(600 << k), cancel);
  }
}

TerrainDEM TerrainTiles::dem(double south, double west, double north, double east, double metresPerPixel,
                             const Progress& progress, const HttpCancel* cancel) const {
  checkBox(south, west, north, east);
  TileRange r = chooseZoom(south, west, north, east, metresPerPixel, maxTiles);
  if (r.count() > mostTiles)
    throw TerrainError("The area for the terrain's heights is too large; choose a smaller one.");
  std::vector<std::pair<std::int64_t, std::int64_t>> list;
  for (std::int64_t y = r.y0; y <= r.y1; ++y)
    for (std::int64_t x = r.x0; x <= r.x1; ++x) list.emplace_back(x, y);

  TerrainDEM dem{
      r.zoom, r.x0 * tileSide, r.y0 * tileSide, (r.x1 - r.x0 + 1) * tileSide, (r.y1 - r.y0 + 1) * tileSide,
      {}};
  dem.samples.assign(static_cast<std::size_t>(dem.width * dem.height), 0.0f);
  std::size_t finished = 0;
  TileFetches(*this, r.zoom, list)
      .run(
          [&](std::size_t i, Heights&& heights) {
            auto [x, y] = list[i];
            for (int row = 0; row < tileSide; ++row)
              std::copy_n(
                  heights.begin() + row * tileSide, tileSide,
                  dem.samples.begin() + ((y - r.y0) * tileSide + row) * dem.width + (x - r.x0) * tileSide);
            ++finished;
            if (progress) progress(double(finished) / double(list.size()));
          },
          cancel);
  return dem;
}

double TerrainDEM::heightAt(double lat, double lon) const {
  auto [gx, gy] = TerrainTiles::pixel(lat, lon, zoom);
  double fx = std::clamp(gx - double(px0) - 0.5, 0.0, double(width - 1));
  double fy = std::clamp(gy - double(py0) - 0.5, 0.0, double(height - 1));
  std::int64_t ix = std::min<std::int64_t>(width - 2, std::int64_t(std::floor(fx)));
  std::int64_t iy = std::min<std::int64_t>(height - 2, std::int64_t(std::floor(fy)));
  double tx = fx - double(ix), ty = fy - double(iy);
  auto s = [this](std::int64_t i, std::int64_t j) { return double(samples[j * width + i]); };
  double a = s(ix, iy), b = s(ix + 1, iy), c = s(ix, iy + 1), d = s(ix + 1, iy + 1);
  double top = a + tx * (b - a), bottom = c + tx * (d - c);
  return (1 - ty) * top + ty * bottom;
}

}  // namespace tavik
