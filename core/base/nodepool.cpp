#include "core/base/nodepool.h"

#include <cstring>
#include <new>

NodePool::Block* NodePool::Grow() {
  static_assert((kBlockSize & (kBlockSize - 1)) == 0, "blocks are found by masking the address");
  if (nodes_ == 0) throw std::bad_alloc();  // a node larger than a block
  auto* b = static_cast<Block*>(::operator new(kBlockSize, std::align_val_t{kBlockSize}));
  reserved_ += kBlockSize;
  b->next_all = blocks_;
  blocks_ = b;
  b->scan = 0;
  b->free = static_cast<uint32_t>(nodes_);
  // Every node free: whole words of ones, then the rest of the last one.
  const std::size_t words = (nodes_ + 63) / 64;
  uint64_t* bits = Bits(b);
  std::memset(bits, 0xff, words * sizeof(uint64_t));
  if (nodes_ % 64 != 0) bits[words - 1] = (uint64_t{1} << (nodes_ % 64)) - 1;
  b->next_open = open_;
  open_ = b;
  return b;
}
