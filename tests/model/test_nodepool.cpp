// The node storage under vrenns and attribute nodes: nodes taken across
// many blocks are distinct, aligned and keep what is written into them;
// nodes given back are used again before any new block is taken, lowest
// address first within a block whatever order they were freed in; a freed
// node keeps every byte. Under AddressSanitizer the storage is plain
// allocation and only the first of these holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <set>
#include <vector>

#include "core/base/nodepool.h"
#include "core/model/vrenns.h"
#include "tests/model/modeltest.h"

namespace {

struct Rec {
  int64_t a;
  int64_t b;
  Rec* link;
};

TEST(NodePool, ManyNodesAreDistinctAlignedAndKeepTheirContents) {
  NodePool pool(sizeof(Rec));
  constexpr int kNodes = 100000;  // across many blocks
  std::vector<Rec*> nodes;
  for (int i = 0; i < kNodes; ++i) {
    Rec* r = new (pool.Take()) Rec{i, -i, nullptr};
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(r) % NodePool::kAlign, 0u);
    nodes.push_back(r);
  }
  for (int i = 0; i < kNodes; ++i) {
    ASSERT_EQ(nodes[i]->a, i);
    ASSERT_EQ(nodes[i]->b, -i);
  }
  std::vector<Rec*> sorted = nodes;
  std::sort(sorted.begin(), sorted.end());
  for (std::size_t i = 1; i < sorted.size(); ++i)
    ASSERT_GE(reinterpret_cast<char*>(sorted[i]) - reinterpret_cast<char*>(sorted[i - 1]),
              static_cast<std::ptrdiff_t>(sizeof(Rec)));
  for (Rec* r : nodes) pool.Give(r);
}

TEST(NodePool, GivenNodesAreUsedAgainBeforeNewBlocks) {
  if (ZORVA_NODEPOOL_PLAIN) GTEST_SKIP() << "plain allocation under the sanitizer";
  NodePool pool(sizeof(Rec));
  std::vector<void*> first;
  for (int i = 0; i < 5000; ++i) first.push_back(pool.Take());
  EXPECT_GE(pool.ReservedBytes(), 5000 * sizeof(Rec));
  for (void* p : first) pool.Give(p);
  const std::size_t reserved = pool.ReservedBytes();  // with the list of freed nodes
  std::set<void*> again;
  for (int i = 0; i < 5000; ++i) again.insert(pool.Take());
  EXPECT_EQ(again, std::set<void*>(first.begin(), first.end()));
  EXPECT_EQ(pool.ReservedBytes(), reserved);
}

TEST(NodePool, AFreedNodeKeepsEveryByte) {
  if (ZORVA_NODEPOOL_PLAIN) GTEST_SKIP() << "plain allocation under the sanitizer";
  NodePool pool(sizeof(Rec));
  void* room = pool.Take();
  Rec* r = new (room) Rec{0x1111, 0x2222, static_cast<Rec*>(room)};
  pool.Give(r);
  EXPECT_EQ(r->a, 0x1111);
  EXPECT_EQ(r->b, 0x2222);
  EXPECT_EQ(r->link, r);
  EXPECT_EQ(pool.Take(), r);  // the only freed node is the first taken
}

// A deterministic shuffle, so that the order of freeing is no help.
template <class T>
void Shuffle(std::vector<T>& v, uint64_t seed) {
  for (std::size_t i = v.size(); i > 1; --i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    std::swap(v[i - 1], v[static_cast<std::size_t>(seed >> 33) % i]);
  }
}

std::uintptr_t BlockOf(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) & ~static_cast<std::uintptr_t>(NodePool::kBlockSize - 1);
}

// For every node size the pools can have (the block of a freed node and
// its place there are worked out from its address alone): nodes freed in a
// shuffled order come back as the same set, with no new block, each block's
// in ascending order; then some freed among taken ones come back first.
TEST(NodePool, FreedNodesComeBackInAddressOrderForEverySize) {
  if (ZORVA_NODEPOOL_PLAIN) GTEST_SKIP() << "plain allocation under the sanitizer";
  for (std::size_t size = 1; size <= NodePool::kBlockSize / 64; size += size < 128 ? 1 : 40) {
    SCOPED_TRACE("node size " + std::to_string(size));
    NodePool pool(size);
    const std::size_t count = 3 * NodePool::kBlockSize / size + 7;  // over three blocks
    std::vector<char*> nodes;
    for (std::size_t i = 0; i < count; ++i) {
      nodes.push_back(static_cast<char*>(pool.Take()));
      std::memset(nodes.back(), static_cast<int>(i & 0xff), size);
    }
    for (std::size_t i = 0; i < count; ++i)
      ASSERT_EQ(static_cast<unsigned char>(nodes[i][size - 1]), i & 0xff) << "nodes overlap";
    const std::size_t reserved = pool.ReservedBytes();
    std::vector<char*> freed = nodes;
    Shuffle(freed, size);
    for (char* p : freed) pool.Give(p);
    std::vector<char*> again;
    for (std::size_t i = 0; i < count; ++i) again.push_back(static_cast<char*>(pool.Take()));
    EXPECT_EQ(pool.ReservedBytes(), reserved);
    for (std::size_t i = 1; i < count; ++i) {
      if (BlockOf(again[i]) == BlockOf(again[i - 1])) {
        ASSERT_LT(again[i - 1], again[i]) << "at " << i;
      }
    }
    std::vector<char*> a = nodes, b = again;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    ASSERT_EQ(a, b);
    // A few given back among the taken: exactly those come back, lowest
    // first, before any new block.
    std::vector<char*> some = {again[count / 2], again[5], again[count - 1], again[count / 3]};
    for (char* p : some) pool.Give(p);
    std::set<char*> back;
    for (std::size_t i = 0; i < some.size(); ++i) back.insert(static_cast<char*>(pool.Take()));
    EXPECT_EQ(back, std::set<char*>(some.begin(), some.end()));
    EXPECT_EQ(pool.ReservedBytes(), reserved);
    for (char* p : again) pool.Give(p);
  }
}

// Vrenns and their attribute nodes come from the pools: a tree freed and
// made again leaves the counts as they were, and a freed vrenn still reads
// as freed where a stale pointer would look first.
class NodePoolVrenns : public modeltest::VrennTest {};

TEST_F(NodePoolVrenns, FreedAndMadeAgainKeepTheCounts) {
  const int64_t vrenns = NumLiveVrennAllocations();
  const int64_t natts = NumLiveNAttAllocations();
  const int64_t satts = NumLiveSAttAllocations();
  for (int round = 0; round < 3; ++round) {
    VrennPtr list = nullptr;
    for (int i = 0; i < 2000; ++i) {
      VrennPtr v = AddVrenn(list, nullptr);
      v->G = VG_MODULE;
      SetNAtt(v->NA, NAG_DAMAGE, 1, i + 1);
      SetSAtt(v->SA, "NAME <Part of a long enough name to leave the string's own room>");
      AddVrenn(v->SubCom, v)->G = VG_SENSOR;
    }
    EXPECT_EQ(NumLiveVrennAllocations(), vrenns + 4000);
    EXPECT_EQ(NumLiveNAttAllocations(), natts + 2000);
    EXPECT_EQ(NumLiveSAttAllocations(), satts + 2000);
    DisposeVrenn(list);
    EXPECT_EQ(NumLiveVrennAllocations(), vrenns);
    EXPECT_EQ(NumLiveNAttAllocations(), natts);
    EXPECT_EQ(NumLiveSAttAllocations(), satts);
  }
  if (!ZORVA_NODEPOOL_PLAIN) {
    VrennPtr v = NewVrenn(nullptr);
    VrennPtr stale = v;
    DisposeVrenn(v);
    const VrennPtr all_ones = reinterpret_cast<VrennPtr>(~static_cast<std::uintptr_t>(0));
    EXPECT_TRUE(VrennIsMarked(stale));
    EXPECT_EQ(stale->Next, all_ones);
    EXPECT_EQ(stale->Parent, all_ones);
  }
}

}  // namespace
