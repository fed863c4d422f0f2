// Node storage and member lookup of the stream's value tree.
#include "data/nrbf/Graph.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace nrbf {
namespace {
// Hands out nodes and value runs from blocks that a graph owns, and builds class, string and array
// nodes from them. A dying graph moves blocks to its thread's spares, and a later graph on that
// thread takes those before it allocates. The two kinds are reset at opposite ends: nodes when
// they are given back, values when they are handed out.
constexpr size_t kSizeClasses = 5;
size_t SizeClass(size_t block) { return std::min<size_t>(block, kSizeClasses - 1); }
// Blocks hold 16, 32, 64, 128 and then 256 nodes; from the fifth block on they all fall in the
// last class.
size_t BlockSize(size_t block) { return size_t{16} << SizeClass(block); }
constexpr size_t kValueBlock = 1024;  // under the allocator's mmap threshold, so blocks are reused, not mapped anew

// Blocks of finished graphs, kept per thread up to a bound (about 1 MB) for the next graph.
// A graph that outlives its thread's spares (one destroyed at exit) frees its blocks as usual.
thread_local bool sparesGone = false;
struct Spares {
  static constexpr size_t kMaxPerClass = 16;
  std::vector<std::unique_ptr<Node[]>> nodes[kSizeClasses];
  std::vector<std::unique_ptr<Value[]>> values;
  ~Spares() { sparesGone = true; }
};
Spares* ThreadSpares() {
  // The plain bool has no destructor, so it can still be read after the thread's spares have been
  // destroyed.
  if (sparesGone) return nullptr;
  static thread_local Spares s;
  return &s;
}
}  // namespace

Graph::~Graph() {
  Spares* spares = ThreadSpares();
  if (!spares) return;
  Spares& spare = *spares;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    size_t size = BlockSize(b);
    auto& pool = spare.nodes[SizeClass(b)];
    // A block that finds its pool full stays in blocks_ and is freed with the graph.
    if (pool.size() >= Spares::kMaxPerClass) continue;
    // Only the last block can be partly used. With 20 nodes, the second block of 32 has 28 left,
    // so 4 need resetting.
    size_t used = b + 1 == blocks_.size() ? size - blockLeft_ : size;
    // Spare nodes are always as new, so that taking one needs no work.
    for (size_t i = 0; i < used; ++i) {
      Node& n = blocks_[b][i];
      n.kind = NodeKind::Class;
      n.arrayRecord = ArrayRecord::SingleObject;
      n.id = 0;
      n.cls = nullptr;
      n.members = {};
      n.array = nullptr;
      n.elements = {};
      // Small buffers stay with the node for reuse; larger ones are freed so that spares do not
      // hold on to long texts.
      if (n.str.capacity() > 32) {
        std::string().swap(n.str);
      } else {
        n.str.clear();
      }
    }
    pool.push_back(std::move(blocks_[b]));
  }
  // Shared value blocks have one size and can be pooled; the long ones differ in length and are
  // freed.
  for (auto& block : valueBlocks_) {
    if (spare.values.size() >= Spares::kMaxPerClass) break;
    spare.values.push_back(std::move(block));
  }
}

Primitive Primitive::Single(float v) {
  uint32_t b;
  std::memcpy(&b, &v, 4);
  return {PrimitiveType::Single, b, nullptr};
}

Primitive Primitive::Double(double v) {
  uint64_t b;
  std::memcpy(&b, &v, 8);
  return {PrimitiveType::Double, b, nullptr};
}

int64_t Primitive::AsInt64() const {
  switch (type) {
    // The bits are zero-extended, so narrowing first brings the sign back: an SByte stored as 255
    // gives -1.
    case PrimitiveType::SByte: return static_cast<int8_t>(bits);
    case PrimitiveType::Int16: return static_cast<int16_t>(bits);
    case PrimitiveType::Int32: return static_cast<int32_t>(bits);
    case PrimitiveType::Single: return static_cast<int64_t>(AsSingle());
    case PrimitiveType::Double: return static_cast<int64_t>(AsDouble());
    default: return static_cast<int64_t>(bits);
  }
}

float Primitive::AsSingle() const {
  if (type == PrimitiveType::Double) return static_cast<float>(AsDouble());
  // The conversions call one another, but each decodes its own type directly, so the calls end.
  if (type != PrimitiveType::Single) return static_cast<float>(AsInt64());
  uint32_t b = static_cast<uint32_t>(bits);
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

double Primitive::AsDouble() const {
  if (type == PrimitiveType::Single) return AsSingle();
  if (type != PrimitiveType::Double) return static_cast<double>(AsInt64());
  double d;
  std::memcpy(&d, &bits, 8);
  return d;
}

uint64_t ClassInfo::NextSerial() {
  static std::atomic<uint64_t> next{1};
  // Only uniqueness matters, so relaxed order is enough across threads.
  return next.fetch_add(1, std::memory_order_relaxed);
}

// The first match wins if a name is repeated; -1 means the layout has no such member.
int ClassInfo::MemberIndex(std::string_view member) const {
  for (size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == member) return static_cast<int>(i);
  return -1;
}

const Value* Node::Member(std::string_view name) const {
  if (kind != NodeKind::Class || !cls) return nullptr;
  int i = cls->MemberIndex(name);
  if (i < 0 || static_cast<size_t>(i) >= members.size()) return nullptr;
  return &members[static_cast<size_t>(i)];
}

Node* Graph::NewNode() {
  if (blockLeft_ == 0) {
    // Blocks double up to a cap: small graphs stay small, large ones take few allocations.
    blockLeft_ = BlockSize(blocks_.size());
    Spares* spares = ThreadSpares();
    if (!spares || spares->nodes[SizeClass(blocks_.size())].empty()) {
      blocks_.push_back(std::make_unique<Node[]>(blockLeft_));
    } else {
      auto& pool = spares->nodes[SizeClass(blocks_.size())];
      blocks_.push_back(std::move(pool.back()));
      pool.pop_back();
    }
  }
  // blockLeft_ counts down, so the block's size less what is left is the next free position: 16 -
  // 16 = 0 for the first node.
  Node* n = &blocks_.back()[0] + (BlockSize(blocks_.size() - 1) - blockLeft_);
  --blockLeft_;
  // A spare node still carries the index from its former graph, so it is set anew.
  n->index = static_cast<uint32_t>(count_++);
  return n;
}

ValueList Graph::NewValues(size_t count) {
  if (count == 0) return {};
  constexpr size_t kBlock = kValueBlock;
  if (count > kBlock / 4) {
    // Long arrays get their own block, so the shared one is not wasted.
    longValues_.push_back(std::make_unique<Value[]>(count));
    return {longValues_.back().get(), count};
  }
  // A run must be contiguous, so the rest of a block too small for it, at most 255 values, is
  // given up.
  if (count > valuesLeft_) {
    Spares* spares = ThreadSpares();
    if (!spares || spares->values.empty()) {
      valueBlocks_.push_back(std::make_unique<Value[]>(kBlock));
    } else {
      valueBlocks_.push_back(std::move(spares->values.back()));
      spares->values.pop_back();
    }
    valuesLeft_ = kBlock;
  }
  Value* first = valueBlocks_.back().get() + (kBlock - valuesLeft_);
  valuesLeft_ -= count;
  // A spare block holds old values; every run starts out null.
  std::fill_n(first, count, Value{});
  return {first, count};
}

Node* Graph::NewClass(std::shared_ptr<const ClassInfo> cls) {
  if (!cls) throw FormatError("class node without a layout");
  return NewClass(Keep(std::move(cls)));
}

Node* Graph::NewClass(const ClassInfo* cls) {
  Node* n = NewNode();
  n->kind = NodeKind::Class;
  n->members = NewValues(cls->memberNames.size());
  n->cls = cls;
  return n;
}


Node* Graph::NewString(std::string s) {
  Node* n = NewNode();
  n->kind = NodeKind::String;
  n->str = std::move(s);
  return n;
}

Node* Graph::NewArray(ArrayRecord rec, MemberTypeInfo elementType, size_t length) {
  ArrayInfo* info = NewArrayInfo();
  info->elementType = std::move(elementType);
  return NewArray(rec, info, length);
}

// length counts all elements; with several dimensions it is the product of their lengths.
Node* Graph::NewArray(ArrayRecord rec, const ArrayInfo* info, size_t length) {
  Node* n = NewNode();
  n->kind = NodeKind::Array;
  n->arrayRecord = rec;
  n->array = info;
  n->elements = NewValues(length);
  return n;
}

}  // namespace nrbf
