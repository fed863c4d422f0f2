// Node storage and member lookup of the stream's value tree.
#include "data/nrbf/Graph.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace nrbf {
namespace {
size_t BlockSize(size_t block) { return std::min<size_t>(size_t{16} << std::min<size_t>(block, 4), 256); }
}  // namespace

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
  return next.fetch_add(1, std::memory_order_relaxed);
}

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
    blocks_.push_back(std::make_unique<Node[]>(blockLeft_));
  }
  Node* n = &blocks_.back()[0] + (BlockSize(blocks_.size() - 1) - blockLeft_);
  --blockLeft_;
  n->index = static_cast<uint32_t>(count_++);
  return n;
}

ValueList Graph::NewValues(size_t count) {
  if (count == 0) return {};
  constexpr size_t kBlock = 1024;  // under the allocator's mmap threshold, so blocks are reused, not mapped anew
  if (count > kBlock / 4) {
    // Long arrays get their own block, so the shared one is not wasted.
    valueBlocks_.insert(valueBlocks_.begin(), std::make_unique<Value[]>(count));
    return {valueBlocks_.front().get(), count};
  }
  if (count > valuesLeft_) {
    valueBlocks_.push_back(std::make_unique<Value[]>(kBlock));
    valuesLeft_ = kBlock;
  }
  Value* first = valueBlocks_.back().get() + (kBlock - valuesLeft_);
  valuesLeft_ -= count;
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

Node* Graph::NewArray(ArrayRecord rec, const ArrayInfo* info, size_t length) {
  Node* n = NewNode();
  n->kind = NodeKind::Array;
  n->arrayRecord = rec;
  n->array = info;
  n->elements = NewValues(length);
  return n;
}

}  // namespace nrbf
