#include "core/base/nodepool.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Blocks grow from a size that costs a small program nothing to one large
// enough that a big save takes a few hundred of them.
constexpr std::size_t kFirstBlock = 16 * 1024;
constexpr std::size_t kLargestBlock = 1024 * 1024;
constexpr std::size_t kFirstFreeList = 1024;
}  // namespace

void NodePool::Grow() {
  block_size_ = block_size_ == 0 ? kFirstBlock : std::min(block_size_ * 2, kLargestBlock);
  char* block = static_cast<char*>(::operator new(block_size_));
  reserved_ += block_size_;
  // The first node's room holds the chain of blocks.
  std::memcpy(block, &blocks_, sizeof blocks_);
  blocks_ = block;
  const std::size_t header = Round(sizeof(void*));
  next_ = block + header;
  end_ = next_ + (block_size_ - header) / size_ * size_;
}

void NodePool::GrowFreeList() {
  const std::size_t capacity = capacity_ == 0 ? kFirstFreeList : capacity_ * 2;
  char** grown = static_cast<char**>(::operator new(capacity * sizeof(char*)));
  if (top_ > 0) std::memcpy(grown, free_, top_ * sizeof(char*));
  ::operator delete(free_);
  free_ = grown;
  reserved_ += (capacity - capacity_) * sizeof(char*);
  capacity_ = capacity;
}
