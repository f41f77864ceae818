#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "TavikFoundation/Web/HttpClient.h"

namespace tavik {
namespace {

using Kind = HttpClient::Failure::Kind;

// A web server on a free loopback port. Handlers that stall wait on `release`,
// which the fixture opens when the test ends, so nothing sleeps.
class LoopbackServer : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Get("/map", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("map bytes", "application/octet-stream");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such map", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/map"); });
    server.Get("/away", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://192.0.2.1/map");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100'000, 'x'), "application/octet-stream");
    });
    server.Get("/unannounced", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [](std::size_t offset, httplib::DataSink& sink) {
                                         std::string piece(10'000, 'y');
                                         sink.write(piece.data(), piece.size());
                                         if (offset >= 90'000) sink.done();
                                         return true;
                                       });
    });
    server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      waitForRelease();
      res.set_content("late", "text/plain");
    });
    server.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream",
                                       [this](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset > 0) waitForRelease();
                                         std::string piece(1000, 'z');
                                         sink.write(piece.data(), piece.size());
                                         if (offset > 0) sink.done();
                                         return true;
                                       });
    });
    server.Get("/dropped", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(10'000, "application/octet-stream",
                               [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;  // closes the connection half-way
                                 std::string piece(4000, 'd');
                                 sink.write(piece.data(), piece.size());
                                 return true;
                               });
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }

  void TearDown() override {
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    opened.notify_all();
    server.stop();
    thread.join();
  }

  void waitForRelease() {
    std::unique_lock lock(mutex);
    waiting = true;
    opened.notify_all();
    opened.wait(lock, [this] { return released; });
  }

  HttpRequest get(const std::string& path) const {
    HttpRequest r;
    r.url = path.rfind("/", 0) == 0 ? url(path) : path;
    return r;
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  Kind failureKind(const HttpRequest& request, const HttpCancel* cancel = nullptr,
                   const HttpClient::Progress& progress = {}) {
    try {
      client.perform(request, progress, cancel);
    } catch (const HttpClient::Failure& f) {
      lastMessage = f.what();
      return f.kind;
    }
    ADD_FAILURE() << "no failure for " << request.url;
    return Kind::transport;
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex mutex;
  std::condition_variable opened;
  bool released = false;
  bool waiting = false;
  HttpClient client{HttpClient::Reach::loopbackOnly};
  std::string lastMessage;
};

TEST_F(LoopbackServer, FetchesBodiesStatusesAndPosts) {
  auto ok = client.perform(get("/map"));
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "map bytes");
  EXPECT_EQ(ok.declaredLength, 9);
  EXPECT_EQ(ok.contentType, "application/octet-stream");

  auto missing = client.perform(get("/missing"));
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.body, "no such map");

  auto post = get("/echo");
  post.method = "POST";
  post.headers = {{"Content-Type", "application/json"}};
  post.body = "{\"a\":1}";
  auto echo = client.perform(post);
  EXPECT_EQ(echo.status, 201);
  EXPECT_EQ(echo.body, "application/json|{\"a\":1}");

  EXPECT_EQ(client.perform(get("/moved")).body, "map bytes");  // a redirect is followed
}

TEST_F(LoopbackServer, RefusesOtherHostsAndPlainHttpOutsideTests) {
  EXPECT_EQ(failureKind(get("http://example.com/map")), Kind::refused);
  EXPECT_EQ(failureKind(get("not a link")), Kind::refused);
  EXPECT_EQ(failureKind(get("/away")), Kind::transport);  // a redirect off this computer is never followed
  HttpClient web;
  EXPECT_TRUE(web.refusal("http://example.com/map").has_value());
  EXPECT_TRUE(web.refusal("ftp://example.com/map").has_value());
  EXPECT_TRUE(web.refusal("https://").has_value());
  EXPECT_FALSE(web.refusal("HTTPS://Example.com/map").has_value());
}

TEST_F(LoopbackServer, TheByteCapFailsInsteadOfTruncating) {
  auto announced = get("/big");
  announced.maxBytes = 99'999;
  EXPECT_EQ(failureKind(announced), Kind::tooBig);
  EXPECT_NE(lastMessage.find("99999 bytes"), std::string::npos) << lastMessage;
  auto streamed = get("/unannounced");
  streamed.maxBytes = 50'000;
  EXPECT_EQ(failureKind(streamed), Kind::tooBig);
  auto exact = get("/big");
  exact.maxBytes = 100'000;
  EXPECT_EQ(client.perform(exact).body.size(), 100'000u);
}

TEST_F(LoopbackServer, StopsAtItsTimeLimit) {
  auto request = get("/stall");
  request.timeout = std::chrono::milliseconds(200);
  EXPECT_EQ(failureKind(request), Kind::timedOut);
}

TEST_F(LoopbackServer, CancelStopsATransferMidway) {
  HttpCancel cancel;
  std::int64_t seen = 0;
  auto progress = [&](std::int64_t received, std::optional<std::int64_t>) {
    seen = received;
    cancel.cancel();  // after the first piece, while the server holds back the rest
  };
  EXPECT_EQ(failureKind(get("/trickle"), &cancel, progress), Kind::cancelled);
  EXPECT_EQ(seen, 1000);

  HttpCancel early;
  early.cancel();
  EXPECT_EQ(failureKind(get("/map"), &early), Kind::cancelled);
}

TEST_F(LoopbackServer, CancelFromAnotherThreadWakesAStalledWait) {
  HttpCancel cancel;
  std::thread canceller([&] {
    std::unique_lock lock(mutex);
    opened.wait(lock, [this] { return waiting; });  // the server holds the request
    cancel.cancel();
  });
  auto request = get("/stall");
  request.timeout = std::chrono::seconds(60);
  EXPECT_EQ(failureKind(request, &cancel), Kind::cancelled);
  canceller.join();
}

TEST_F(LoopbackServer, ADroppedConnectionIsATransportFailure) {
  EXPECT_EQ(failureKind(get("/dropped")), Kind::transport);
}

TEST_F(LoopbackServer, StreamsPiecesAndStopsWhenAsked) {
  std::string collected;
  long status = 0;
  HttpClient::Stream stream{[&](long s, std::optional<std::int64_t> length) {
                              status = s;
                              return !length || *length < 1'000'000;
                            },
                            [&](std::string_view piece) {
                              collected += piece;
                              return true;
                            }};
  auto response = client.stream(get("/unannounced"), stream);
  EXPECT_EQ(status, 200);
  EXPECT_EQ(collected.size(), 100'000u);
  EXPECT_TRUE(response.body.empty());

  HttpClient::Stream refuse{[](long, std::optional<std::int64_t>) { return false; }, {}};
  EXPECT_EQ(client.stream(get("/missing"), refuse).status, 404);
}

}  // namespace
}  // namespace tavik
