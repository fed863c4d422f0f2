// The small value tree that the stream reader produces and the stream writer consumes.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/nrbf/Format.h"

namespace nrbf {

// Any malformed, oversized or unexpected stream ends in this, never in a crash.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Node;

// A primitive value as its raw little-endian bits (integers zero-extended); Char and Decimal keep their
// text in the graph that holds them (text points there).
struct Primitive {
  PrimitiveType type = PrimitiveType::None;
  uint64_t bits = 0;
  const std::string* text = nullptr;

  static Primitive Bool(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u, nullptr}; }
  static Primitive Int32(int32_t v) { return {PrimitiveType::Int32, static_cast<uint32_t>(v), nullptr}; }
  static Primitive UInt32(uint32_t v) { return {PrimitiveType::UInt32, v, nullptr}; }
  static Primitive Int64(int64_t v) { return {PrimitiveType::Int64, static_cast<uint64_t>(v), nullptr}; }
  static Primitive UInt64(uint64_t v) { return {PrimitiveType::UInt64, v, nullptr}; }
  static Primitive Single(float v);
  static Primitive Double(double v);
  static Primitive DateTime(uint64_t dateData) { return {PrimitiveType::DateTime, dateData, nullptr}; }

  // Signed view of the bits with the sign of the wire type applied.
  int64_t AsInt64() const;
  float AsSingle() const;
  double AsDouble() const;
};

struct Value {
  enum class Kind : uint8_t { Null, Prim, Ref };
  Kind kind = Kind::Null;
  Primitive prim;
  Node* node = nullptr;

  static Value Null() { return {}; }
  static Value Of(Primitive p) {
    Value v;
    v.kind = Kind::Prim;
    v.prim = p;
    return v;
  }
  static Value Ref(Node* n) {
    Value v;
    v.kind = n ? Kind::Ref : Kind::Null;
    v.node = n;
    return v;
  }
  bool IsNull() const { return kind == Kind::Null; }
};

struct MemberTypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string className;                          // SystemClass and Class
  std::string library;                            // Class only: the library's name

  static MemberTypeInfo Prim(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static MemberTypeInfo PrimArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  static MemberTypeInfo Of(BinaryType b) { return {b, PrimitiveType::None, {}, {}}; }
  static MemberTypeInfo System(std::string name) { return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), {}}; }
  static MemberTypeInfo Class(std::string name, std::string lib) {
    return {BinaryType::Class, PrimitiveType::None, std::move(name), std::move(lib)};
  }
  bool operator==(const MemberTypeInfo&) const = default;
};

// A class layout; shared by every object of the class (the stream's metadata reuse).
struct ClassInfo {
  std::string name;
  std::string library;  // empty: a class of the system library
  std::vector<std::string> memberNames;
  std::vector<MemberTypeInfo> memberTypes;  // empty when the stream carried no types
  bool hasTypes = true;
  bool isValueType = false;  // written inline where it is used, never by reference
  // Unique per layout ever made (copies aside), so caches keyed on a layout survive its address being reused.
  uint64_t serial = NextSerial();

  static uint64_t NextSerial();

  int MemberIndex(std::string_view member) const;
};

// A node's members or elements: a fixed-length run of values that its graph owns.
class ValueList {
 public:
  ValueList() = default;
  ValueList(Value* first, size_t count) : first_(first), count_(count) {}
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  Value& operator[](size_t i) { return first_[i]; }
  const Value& operator[](size_t i) const { return first_[i]; }
  Value* data() { return first_; }
  const Value* data() const { return first_; }
  Value* begin() { return first_; }
  Value* end() { return first_ + count_; }
  const Value* begin() const { return first_; }
  const Value* end() const { return first_ + count_; }

 private:
  Value* first_ = nullptr;
  size_t count_ = 0;
};

enum class NodeKind : uint8_t { Class, Array, String };

// Which array record carries an array.
enum class ArrayRecord : uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

// What only an array needs; kept apart so that the many class and string nodes stay small.
struct ArrayInfo {
  BinaryArrayType arrayType = BinaryArrayType::Single;
  std::vector<int32_t> lengths;  // empty: one dimension as long as the elements
  std::vector<int32_t> lowerBounds;
  MemberTypeInfo elementType;
};

struct Node {
  NodeKind kind = NodeKind::Class;
  ArrayRecord arrayRecord = ArrayRecord::SingleObject;
  int32_t id = 0;      // the object id read from the stream; 0 for a node built in memory
  uint32_t index = 0;  // position in its graph

  // Class; the layout outlives the graph or is kept by it
  const ClassInfo* cls = nullptr;
  ValueList members;

  // Array; the info is owned by the graph or outlives it
  const ArrayInfo* array = nullptr;
  ValueList elements;

  // String
  std::string str;

  const Value* Member(std::string_view name) const;
  const MemberTypeInfo& ElementType() const { return array->elementType; }
  BinaryArrayType ArrayType() const { return array->arrayType; }
  size_t Rank() const { return array->lengths.empty() ? 1 : array->lengths.size(); }
};

// Owns every node of one object graph; nodes never move, so plain pointers between them stay valid.
class Graph {
 public:
  Graph() = default;
  Graph(Graph&&) = default;
  Graph& operator=(Graph&&) = default;
  // Hands its blocks back to this thread's spares, so the next graph skips the allocator and fresh pages.
  ~Graph();

  // The graph keeps this layout alive.
  Node* NewClass(std::shared_ptr<const ClassInfo> cls);
  // The layout must outlive the graph (or be kept by Keep).
  Node* NewClass(const ClassInfo* cls);
  const ClassInfo* Keep(std::shared_ptr<const ClassInfo> cls) { return kept_.emplace_back(std::move(cls)).get(); }
  Node* NewString(std::string s);
  Node* NewArray(ArrayRecord rec, MemberTypeInfo elementType, size_t length);
  // An array whose info outlives the graph; its one dimension is its length.
  Node* NewArray(ArrayRecord rec, const ArrayInfo* info, size_t length);
  ArrayInfo* NewArrayInfo() { return &arrays_.emplace_back(); }
  Node* NewNode();
  size_t NodeCount() const { return count_; }
  // Null values for a node's members or elements, owned by the graph.
  ValueList NewValues(size_t count);
  // Keeps the text of a Char or Decimal primitive for the graph's lifetime.
  const std::string* KeepText(std::string s) { return &texts_.emplace_back(std::move(s)); }

  Node* root = nullptr;

 private:
  // Nodes in blocks that grow with the graph: few allocations, and nodes never move.
  std::vector<std::unique_ptr<Node[]>> blocks_;
  size_t count_ = 0, blockLeft_ = 0;
  std::vector<std::unique_ptr<Value[]>> valueBlocks_;  // all of one size
  std::vector<std::unique_ptr<Value[]>> longValues_;   // one long array each
  size_t valuesLeft_ = 0;
  std::deque<std::string> texts_;
  std::vector<std::shared_ptr<const ClassInfo>> kept_;
  std::deque<ArrayInfo> arrays_;
};

}  // namespace nrbf
