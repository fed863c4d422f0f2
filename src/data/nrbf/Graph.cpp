// Node storage and member lookup of the stream's value tree.
#include "data/nrbf/Graph.h"

#include <cstring>

namespace nrbf {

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
  Node* n = &nodes_.emplace_back();
  n->index = static_cast<uint32_t>(nodes_.size() - 1);
  return n;
}

Node* Graph::NewClass(std::shared_ptr<const ClassInfo> cls) {
  Node* n = NewNode();
  n->kind = NodeKind::Class;
  n->members.resize(cls->memberNames.size());
  n->cls = std::move(cls);
  return n;
}

Node* Graph::NewString(std::string s) {
  Node* n = NewNode();
  n->kind = NodeKind::String;
  n->str = std::move(s);
  return n;
}

Node* Graph::NewArray(ArrayRecord rec, MemberTypeInfo elementType, size_t length) {
  Node* n = NewNode();
  n->kind = NodeKind::Array;
  n->arrayRecord = rec;
  n->elementType = std::move(elementType);
  n->lengths = {static_cast<int32_t>(length)};
  n->elements.resize(length);
  return n;
}

}  // namespace nrbf
