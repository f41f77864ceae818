#include <gtest/gtest.h>

#include <set>

#include "MeshTestSupport.h"

namespace tavik {
namespace {

using NAT = MemorySwitch::NAT;

// Each node greets three earlier nodes chosen by a seeded generator; the
// assertions look only at link sets, never at table order.
struct Mesh {
  MeshSim sim;
  std::vector<std::set<std::size_t>> seeds;

  explicit Mesh(std::size_t count) {
    SplitMix64 rng{2024};
    for (std::size_t i = 0; i < count; ++i) {
      // Peer exchange links the early nodes to most of the mesh; room for
      // every link keeps trimming from cutting seed links the test checks.
      MeshConfig settings = sim.config();
      settings.maxLinks = static_cast<int>(count);
      sim.add(NodeRole::peer, i % 4 == 3 ? NAT::restricted : NAT::open, settings);
      std::set<std::size_t> chosen;
      // Restricted nodes can't be greeted first; only open ones are seeds.
      std::size_t eligible = i - i / 4;  // the open nodes before this one
      while (chosen.size() < std::min<std::size_t>(3, eligible)) {
        std::size_t j = rng.below(i);
        if (j % 4 != 3) chosen.insert(j);
      }
      std::vector<Endpoint> endpoints;
      for (std::size_t j : chosen) endpoints.push_back(sim.nodes[j]->endpoint());
      sim.nodes[i]->node->connect(endpoints);
      seeds.push_back(chosen);
    }
  }
  MeshSim::Node& node(std::size_t i) { return *sim.nodes[i]; }
  bool linked(std::size_t i, std::size_t j) { return node(i).linkedTo(node(j)) && node(j).linkedTo(node(i)); }
};

TEST(MeshScenario, TwoHundredNodesFormTheirSeedGraphAndSurviveDepartures) {
  Mesh mesh(200);
  mesh.sim.run(10);
  for (std::size_t i = 0; i < 200; ++i) {
    for (std::size_t j : mesh.seeds[i]) EXPECT_TRUE(mesh.linked(i, j)) << i << " - " << j;
  }

  // 30 % leave: every third node from 1 on, plus a few more, say bye and stop.
  std::set<std::size_t> gone;
  for (std::size_t i = 1; gone.size() < 60; i += 3) gone.insert(i);
  for (std::size_t i : gone) mesh.node(i).node->stop();
  mesh.sim.run(40);
  for (std::size_t i = 0; i < 200; ++i) {
    if (gone.contains(i)) continue;
    for (std::size_t j : gone)
      EXPECT_FALSE(mesh.node(i).linkedTo(mesh.node(j))) << i << " still linked to " << j;
    for (std::size_t j : mesh.seeds[i]) {
      if (!gone.contains(j)) {
        EXPECT_TRUE(mesh.linked(i, j)) << i << " - " << j;
      }
    }
  }
}

TEST(MeshScenario, LinksFollowANodeThatMovesNetworks) {
  Mesh mesh(20);
  mesh.sim.run(5);
  std::size_t mover = 2;
  std::vector<std::size_t> partners;
  // Partners behind a restricted NAT drop the mover's greetings from its new
  // address; finding it again is peer exchange's work. Open ones follow at once.
  for (std::size_t i = 0; i < 20; ++i)
    if (mesh.linked(mover, i) && i % 4 != 3) partners.push_back(i);
  ASSERT_FALSE(partners.empty());
  mesh.sim.net->move(*mesh.node(mover).transport);
  mesh.sim.run(5);
  for (std::size_t i : partners) {
    EXPECT_TRUE(mesh.linked(mover, i)) << i;
    EXPECT_EQ(mesh.node(i).node->peer(mesh.node(mover).key())->endpoint, mesh.node(mover).endpoint()) << i;
  }
}

// Partners behind restricted NATs drop the mover's greetings from its new
// address; peer exchange tells them where it went and the mover's own
// greetings, once they have written to it, open their NATs.
TEST(MeshScenario, RestrictedPartnersFindAMovedNode) {
  Mesh mesh(20);
  mesh.sim.run(5);
  std::size_t mover = 2;
  std::vector<std::size_t> restricted;
  for (std::size_t i = 0; i < 20; ++i)
    if (mesh.linked(mover, i) && i % 4 == 3) restricted.push_back(i);
  ASSERT_FALSE(restricted.empty());
  mesh.sim.net->move(*mesh.node(mover).transport);
  mesh.sim.run(40);
  for (std::size_t i : restricted) {
    EXPECT_TRUE(mesh.linked(mover, i)) << i;
    auto record = mesh.node(i).node->peer(mesh.node(mover).key());
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->relay || record->endpoint == mesh.node(mover).endpoint()) << i;
  }
}

}  // namespace
}  // namespace tavik
