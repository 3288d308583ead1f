#pragma once
// The types of one code module that carry attribute A, in declaration order, evaluated lazily:
// nothing is looked up until an enumeration begins, and each enumeration starts afresh.
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/servicekit/Core/CodeModule.hpp"

namespace Velimoro::PylonKit::Core {

template <class A>
class TypeSequence {
 public:
  class Iterator {
   public:
    using value_type = const TypeEntry*;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    const TypeEntry* operator*() const { return &(*types_)[index_]; }
    Iterator& operator++() {
      ++index_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const Iterator& it, std::default_sentinel_t) {
      return !it.types_ || it.index_ >= it.types_->size();
    }

   private:
    friend class TypeSequence;
    explicit Iterator(const std::vector<TypeEntry>& types) : types_(&types) { Skip(); }
    void Skip() {
      while (index_ < types_->size() && !(*types_)[index_].template Attribute<A>()) ++index_;
    }
    const std::vector<TypeEntry>* types_ = nullptr;
    std::size_t index_ = 0;
  };

  explicit TypeSequence(std::string moduleName) : moduleName_(std::move(moduleName)) {}

  // Finds the first loaded module of the name (exact comparison); throws when there is none.
  Iterator begin() const {
    for (const CodeModule* module : CodeModule::Loaded())
      if (module->name == moduleName_) return Iterator(module->types);
    throw std::runtime_error("No loaded code module is named '" + moduleName_ + "'");
  }
  std::default_sentinel_t end() const { return {}; }

 private:
  std::string moduleName_;
};

}  // namespace Velimoro::PylonKit::Core
