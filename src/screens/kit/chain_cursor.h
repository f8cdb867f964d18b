#pragma once
// A cursor over a chain of records (store::Chain), for the editors that page through a list one
// record at a time (detailed data elements, hierarchy entries, product identifiers, X'FE'
// entries and sub-entries).
//
// The cursor stands on one record, or on none while the chain is empty, and knows its number
// (1 for the first record). It inserts beside the current record and makes the new one current;
// it unlinks the current record and then stands on the one after it, or on the one before when
// it was the last. Every change to the chain goes through the cursor while it is in use, so its
// number stays right without walking the chain.

#include <cstddef>
#include <memory>
#include <utility>

#include "store/chain.h"

namespace quentaro::screens::kit {

template <class T>
class ChainCursor {
 public:
  // Stands on the first record (none when the chain is empty).
  explicit ChainCursor(store::Chain<T>& chain) : chain_(&chain), current_(chain.first()) {
    number_ = current_ != nullptr ? 1 : 0;
  }

  T* current() const { return current_; }
  // 1 to count(); 0 while the chain is empty.
  std::size_t number() const { return number_; }
  std::size_t count() const { return chain_->size(); }
  bool empty() const { return current_ == nullptr; }
  bool atFirst() const { return current_ != nullptr && current_->prev == nullptr; }
  bool atLast() const { return current_ != nullptr && current_->next == nullptr; }

  // Each move returns false, and stays, when there is no record in that direction.
  bool Previous() {
    if (current_ == nullptr || current_->prev == nullptr)
      return false;
    current_ = current_->prev;
    --number_;
    return true;
  }
  bool Next() {
    if (current_ == nullptr || current_->next == nullptr)
      return false;
    current_ = current_->next;
    ++number_;
    return true;
  }
  void First() {
    current_ = chain_->first();
    number_ = current_ != nullptr ? 1 : 0;
  }
  void Last() {
    current_ = chain_->last();
    number_ = chain_->size();
  }
  // Stands on record n (1 to count()); any other n changes nothing and returns false.
  bool MoveTo(std::size_t n) {
    if (n == 0 || n > count())
      return false;
    First();
    while (number_ < n)
      Next();
    return true;
  }

  // Links record after the current one (as the first in an empty chain) and stands on it.
  T* InsertAfter(std::unique_ptr<T> record) {
    current_ = chain_->InsertAfter(current_, std::move(record));
    ++number_;
    return current_;
  }
  // Links record before the current one (as the first in an empty chain) and stands on it.
  T* InsertBefore(std::unique_ptr<T> record) {
    if (current_ == nullptr)
      return InsertAfter(std::move(record));
    current_ = chain_->InsertBefore(current_, std::move(record));
    if (number_ == 0)
      number_ = 1;
    return current_;
  }

  // Takes the current record out of the chain and hands it over; the cursor then stands on the
  // next record, or else the previous one, or on none. Null when the chain is empty.
  std::unique_ptr<T> Unlink() {
    if (current_ == nullptr)
      return nullptr;
    T* taken = current_;
    if (taken->next != nullptr) {
      current_ = taken->next;
    } else {
      current_ = taken->prev;
      --number_;
    }
    return chain_->Unlink(taken);
  }
  // Unlink and release.
  void Remove() { Unlink().reset(); }

 private:
  store::Chain<T>* chain_;
  T* current_ = nullptr;
  std::size_t number_ = 0;
};

}  // namespace quentaro::screens::kit
