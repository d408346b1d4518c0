// Storage for the small records the game makes and frees by the hundred
// thousand (vrenns and their attribute nodes): nodes of one size cut from
// large blocks, and a freed node kept for the next one. A save of a long
// campaign reads a million nodes; taking each from a block costs a few
// instructions, where the general allocator's bookkeeping and the merging
// of its freed chunks cost several times the parsing itself.
//
// A freed node is marked free in its block, and a block hands out its free
// nodes lowest address first. The nodes of a tree made from freed ones
// therefore lie in the order the tree is built, as they do in fresh
// blocks, whatever order the earlier trees were freed in. A list of the
// freed nodes, taken last in first out, would hand out a tree's nodes in
// the order left by every earlier round of freeing and building, soon
// scattered over all the blocks: every walk over such a tree (the writer
// of a save above all) then waits for memory at every node, three times
// as long as over the same tree in order.
//
// The blocks stay with the program once taken (a game that loads one
// campaign loads the next), so no node's memory ever goes back to the
// system; the live counts of the callers tell leaks as before.
//
// Under AddressSanitizer every node is a plain allocation of its own, so
// that a use after free, an overrun and a leak are still found where they
// happen.
//
// Single-threaded, as the vrenn trees are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVA_NODEPOOL_PLAIN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define ZORVA_NODEPOOL_PLAIN 1
#endif
#endif
#ifndef ZORVA_NODEPOOL_PLAIN
#define ZORVA_NODEPOOL_PLAIN 0
#endif

class NodePool {
public:
  // The alignment of every node: enough for records of integers and
  // pointers, which is all the pooled records are.
  static constexpr std::size_t kAlign = alignof(void*);
  // Every block has this size and is aligned to it, so that a node's block
  // is found from the node's address.
  static constexpr std::size_t kBlockSize = 64 * 1024;

  // Nodes of size bytes (at most 1/64 of a block), aligned to kAlign.
  constexpr explicit NodePool(std::size_t size) noexcept
      : size_(Round(size)), nodes_(NodesPerBlock(Round(size))), first_(FirstNode(Round(size))),
        reciprocal_((uint64_t{1} << 32) / Round(size) + 1) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Uninitialised memory for one node, aligned to kAlign.
  void* Take() {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      return ::operator new(size_);
    } else {
      Block* b = open_;
      if (b == nullptr) b = Grow();
      // Every free node of the block is at or after the word scan.
      uint64_t* bits = Bits(b);
      uint32_t w = b->scan;
      while (bits[w] == 0) ++w;
      const uint64_t word = bits[w];
      bits[w] = word & (word - 1);
      b->scan = w;
      if (--b->free == 0) open_ = b->next_open;  // it was on top: full now
      const std::size_t index = w * 64 + static_cast<std::size_t>(__builtin_ctzll(word));
      return reinterpret_cast<char*>(b) + first_ + index * size_;
    }
  }

  // Gives a node back. Its contents stay as they are: what the owner wrote
  // into it on release is what a stale pointer finds there.
  void Give(void* p) {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      ::operator delete(p);
    } else {
      const auto at = reinterpret_cast<std::uintptr_t>(p);
      Block* b = reinterpret_cast<Block*>(at & ~static_cast<std::uintptr_t>(kBlockSize - 1));
      // The offset is a whole number of nodes below 2^16: the product
      // with the rounded-up reciprocal gives the index exactly.
      const std::size_t index = static_cast<std::size_t>(((at - reinterpret_cast<std::uintptr_t>(b) - first_) * reciprocal_) >> 32);
      const uint32_t w = static_cast<uint32_t>(index / 64);
      Bits(b)[w] |= uint64_t{1} << (index % 64);
      if (w < b->scan) b->scan = w;
      if (b->free++ == 0) {
        b->next_open = open_;
        open_ = b;
      }
    }
  }

  // Bytes taken from the system for nodes (0 when every node is a plain
  // allocation).
  std::size_t ReservedBytes() const noexcept { return reserved_; }

private:
  // The head of every block. A word of bits for each 64 of its nodes
  // follows it (a set bit for a free node), then the nodes.
  struct Block {
    Block* next_open;  // the next block with free nodes
    Block* next_all;   // every block, so that they stay reachable
    uint32_t scan;     // no free node lies in a word before this one
    uint32_t free;     // free nodes in the block
  };
  static_assert(sizeof(Block) % alignof(uint64_t) == 0);
  static uint64_t* Bits(Block* b) noexcept {
    return reinterpret_cast<uint64_t*>(reinterpret_cast<char*>(b) + sizeof(Block));
  }

  static constexpr std::size_t Round(std::size_t n) noexcept { return (n + kAlign - 1) / kAlign * kAlign; }
  static constexpr std::size_t Head(std::size_t nodes) noexcept {
    return Round(sizeof(Block) + (nodes + 63) / 64 * sizeof(uint64_t));
  }
  static constexpr std::size_t NodesPerBlock(std::size_t size) noexcept {
    std::size_t n = kBlockSize / size;
    while (Head(n) + n * size > kBlockSize) --n;
    return n;
  }
  static constexpr std::size_t FirstNode(std::size_t size) noexcept { return Head(NodesPerBlock(size)); }

  Block* Grow();

  std::size_t size_;
  std::size_t nodes_;       // per block
  std::size_t first_;       // the offset of a block's first node
  uint64_t reciprocal_;     // 2^32 / size_, rounded up
  Block* open_ = nullptr;   // blocks with free nodes, the one to use on top
  Block* blocks_ = nullptr;
  std::size_t reserved_ = 0;
};
