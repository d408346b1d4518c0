// Storage for the small records the game makes and frees by the hundred
// thousand (vrenns and their attribute nodes): nodes of one size cut from
// large blocks, and a freed node kept on a list for the next one. A save
// of a long campaign reads a million nodes; taking each from a block costs
// a few instructions, where the general allocator's bookkeeping and the
// merging of its freed chunks cost several times the parsing itself.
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

  // Nodes of size bytes, aligned to kAlign.
  constexpr explicit NodePool(std::size_t size) noexcept : size_(Round(size)) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Uninitialised memory for one node, aligned to kAlign.
  void* Take() {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      return ::operator new(size_);
    } else {
      if (top_ != 0) {
        char* n = free_[--top_];
        // Freed nodes lie anywhere, and their addresses are known in
        // advance: the one asked for a few calls from now is fetched
        // while the callers fill this one.
        if (top_ >= kAhead) {
          // Every cache line of it: a node may span several.
          const char* later = free_[top_ - kAhead];
          for (std::size_t at = 0; at < size_; at += kLine) __builtin_prefetch(later + at, 1);
          __builtin_prefetch(later + size_ - 1, 1);
        }
        return n;
      }
      if (next_ == end_) Grow();
      char* n = next_;
      next_ += size_;
      return n;
    }
  }

  // Gives a node back. Its contents stay as they are: what the owner wrote
  // into it on release is what a stale pointer finds there.
  void Give(void* p) {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      ::operator delete(p);
    } else {
      if (top_ == capacity_) GrowFreeList();
      free_[top_++] = static_cast<char*>(p);
    }
  }

  // Bytes taken from the system for nodes and for the list of freed ones
  // (0 when every node is a plain allocation).
  std::size_t ReservedBytes() const noexcept { return reserved_; }

private:
  static constexpr std::size_t kAhead = 4;
  static constexpr std::size_t kLine = 64;  // the processor's cache line
  static constexpr std::size_t Round(std::size_t n) noexcept { return (n + kAlign - 1) / kAlign * kAlign; }
  void Grow();
  void GrowFreeList();

  std::size_t size_;
  // The freed nodes, taken again last in, first out. They are kept in an
  // array rather than chained through themselves, so that taking one
  // reads nothing from the node, which is seldom in the cache.
  char** free_ = nullptr;
  std::size_t top_ = 0;
  std::size_t capacity_ = 0;
  char* next_ = nullptr;  // the unused rest of the newest block
  char* end_ = nullptr;
  void* blocks_ = nullptr;  // every block, chained through its first word
  std::size_t block_size_ = 0;
  std::size_t reserved_ = 0;
};
