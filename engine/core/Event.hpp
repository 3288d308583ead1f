#pragma once
// Multicast callbacks: an ordered list of handlers that all run when the event is raised.
//
// Every handler has an identity, so code can attach a handler at most once and later detach
// exactly what it attached:
//
//   sdk.onClosed += {this, &Unit::Closed};   // identity: this object and this method
//   sdk.onClosed.AddOnce({this, &Unit::Closed});
//   sdk.onClosed -= {this, &Unit::Closed};
//
// A plain function is identified by its address; any other callable (a lambda) only by the
// Handler value made from it, so keep that value to detach it.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  class Handler {
   public:
    template <class T, class C>
    requires std::is_base_of_v<C, T> Handler(T* object, void (C::*method)(Args...))
        : object_(static_cast<C*>(object)),
          function_(std::make_shared<const Function>(
              [target = static_cast<C*>(object), method](Args... args) { (target->*method)(args...); })) {
      static_assert(sizeof(method) <= sizeof(method_), "member function pointers are larger here");
      std::memcpy(method_.data(), &method, sizeof(method));
    }
    Handler(void (*function)(Args...)) : function_(std::make_shared<const Function>(function)) {
      std::memcpy(method_.data(), &function, sizeof(function));
    }
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Handler> && std::is_invocable_v<F&, Args...>)
        Handler(F&& function)
        : serial_(NextSerial()), function_(std::make_shared<const Function>(std::forward<F>(function))) {}

    friend bool operator==(const Handler& a, const Handler& b) {
      return a.object_ == b.object_ && a.method_ == b.method_ && a.serial_ == b.serial_;
    }

   private:
    friend class Event;
    static std::uint64_t NextSerial() {
      static std::atomic<std::uint64_t> next{1};
      return next++;
    }
    const void* object_ = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    std::uint64_t serial_ = 0;
    std::shared_ptr<const Function> function_;
  };

  Event() = default;
  // A copy holds the same handlers and is detached independently of the original.
  Event(const Event& other) { CopyFrom(other); }
  Event& operator=(const Event& other) {
    if (this != &other) {
      Clear();
      CopyFrom(other);
    }
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() = default;

  // Attaches a handler at the end; the same handler may be attached more than once.
  Event& operator+=(Handler handler) {
    entries_.push_back(std::make_shared<Entry>(Entry{std::move(handler), true}));
    return *this;
  }
  // Detaches the most recently attached copy of the handler; nothing happens when it is absent.
  Event& operator-=(const Handler& handler) {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if ((*it)->handler == handler) {
        (*it)->attached = false;
        entries_.erase(std::next(it).base());
        break;
      }
    return *this;
  }
  // Attaches the handler unless it is attached already; true when it was added.
  bool AddOnce(Handler handler) {
    if (Contains(handler)) return false;
    *this += std::move(handler);
    return true;
  }
  bool Contains(const Handler& handler) const {
    for (const auto& e : entries_)
      if (e->handler == handler) return true;
    return false;
  }
  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }
  explicit operator bool() const { return !entries_.empty(); }
  void Clear() {
    for (auto& e : entries_) e->attached = false;
    entries_.clear();
  }

  // Runs the handlers in the order they were attached. A handler attached while the event runs
  // waits for the next raise; one detached meanwhile does not run. An exception thrown by a
  // handler ends the raise and reaches the caller.
  void Invoke(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot)
      if (e->attached) (*e->handler.function_)(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    Handler handler;
    bool attached;
  };
  void CopyFrom(const Event& other) {
    for (const auto& e : other.entries_) entries_.push_back(std::make_shared<Entry>(Entry{e->handler, true}));
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
