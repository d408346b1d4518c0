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
#include <cstring>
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

  // Nodes of size bytes, aligned for any record of that size. A freed node
  // keeps its chain link at link_offset: the owner puts it where a stale
  // pointer would look last, so that the fields it overwrote when it freed
  // the node still read as freed.
  constexpr NodePool(std::size_t size, std::size_t link_offset) noexcept
      : size_(Round(size)), link_offset_(link_offset) {}
  NodePool(const NodePool&) = delete;
  NodePool& operator=(const NodePool&) = delete;

  // Uninitialised memory for one node, aligned to kAlign.
  void* Take() {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      return ::operator new(size_);
    } else {
      if (free_ != nullptr) {
        char* n = free_;
        free_ = LinkOf(n);
        // Freed nodes lie anywhere: the next one is fetched now, while the
        // caller fills this one, and not when it is asked for.
        __builtin_prefetch(free_, 1);
        return n;
      }
      if (next_ == end_) Grow();
      char* n = next_;
      next_ += size_;
      return n;
    }
  }

  // Gives a node back; its contents are overwritten at link_offset.
  void Give(void* p) {
    if constexpr (ZORVA_NODEPOOL_PLAIN) {
      ::operator delete(p);
    } else {
      char* n = static_cast<char*>(p);
      std::memcpy(n + link_offset_, &free_, sizeof free_);
      free_ = n;
    }
  }

  // Bytes of blocks taken from the system (0 when every node is a plain
  // allocation).
  std::size_t ReservedBytes() const noexcept { return reserved_; }

private:
  static constexpr std::size_t Round(std::size_t n) noexcept {
    if (n < sizeof(char*)) n = sizeof(char*);
    return (n + kAlign - 1) / kAlign * kAlign;
  }
  char* LinkOf(const char* n) const noexcept {
    char* link;
    std::memcpy(&link, n + link_offset_, sizeof link);
    return link;
  }
  void Grow();

  std::size_t size_;
  std::size_t link_offset_;
  char* free_ = nullptr;
  char* next_ = nullptr;  // the unused rest of the newest block
  char* end_ = nullptr;
  void* blocks_ = nullptr;  // every block, chained through its first word
  std::size_t block_size_ = 0;
  std::size_t reserved_ = 0;
};
