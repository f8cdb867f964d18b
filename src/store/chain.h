#pragma once
// Owning doubly linked chains of records.
//
// The records that form lists (definitions, detailed data elements, hierarchy entries, product
// identifiers, X'FE' entries and sub-entries) begin with two links, prev and next, so that the
// editors can walk and splice them as the file lays them out. A Chain owns its nodes: releasing
// the chain releases every node, each with its own children, exactly once and without recursion,
// so a list of any length is released in constant stack.

#include <cstddef>
#include <memory>
#include <utility>

namespace quentaro::store {

template <class T>
struct Links {
  T* prev = nullptr;  // null at the first node
  T* next = nullptr;  // null at the last node
};

template <class T>
class Chain {
 public:
  Chain() = default;
  Chain(const Chain&) = delete;
  Chain& operator=(const Chain&) = delete;
  Chain(Chain&& other) noexcept { TakeFrom(other); }
  Chain& operator=(Chain&& other) noexcept {
    if (this != &other) {
      Clear();
      TakeFrom(other);
    }
    return *this;
  }
  ~Chain() { Clear(); }

  T* first() const { return first_; }
  T* last() const { return last_; }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Links node after the last one and returns it.
  T* Append(std::unique_ptr<T> node) { return InsertAfter(last_, std::move(node)); }

  // Links node after position; a null position makes it the first node.
  T* InsertAfter(T* position, std::unique_ptr<T> node) {
    T* raw = node.release();
    raw->prev = position;
    raw->next = position != nullptr ? position->next : first_;
    if (raw->next != nullptr) {
      raw->next->prev = raw;
    } else {
      last_ = raw;
    }
    if (position != nullptr) {
      position->next = raw;
    } else {
      first_ = raw;
    }
    ++size_;
    return raw;
  }

  // Links node before position; a null position makes it the last node.
  T* InsertBefore(T* position, std::unique_ptr<T> node) {
    return InsertAfter(position != nullptr ? position->prev : last_, std::move(node));
  }

  // Takes node (which must be in this chain) out of it; the caller then owns it.
  std::unique_ptr<T> Unlink(T* node) {
    if (node->prev != nullptr) {
      node->prev->next = node->next;
    } else {
      first_ = node->next;
    }
    if (node->next != nullptr) {
      node->next->prev = node->prev;
    } else {
      last_ = node->prev;
    }
    node->prev = nullptr;
    node->next = nullptr;
    --size_;
    return std::unique_ptr<T>(node);
  }

  // Releases every node, from the first through next.
  void Clear() {
    T* node = first_;
    first_ = last_ = nullptr;
    size_ = 0;
    while (node != nullptr) {
      T* next = node->next;
      delete node;
      node = next;
    }
  }

 private:
  void TakeFrom(Chain& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }

  T* first_ = nullptr;
  T* last_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace quentaro::store
