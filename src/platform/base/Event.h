#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

/// Identifies one subscription; returned by Event::Subscribe and given back to Unsubscribe.
/// A default-constructed token names no subscription.
struct EventToken {
    std::uint64_t id = 0;
    [[nodiscard]] bool IsValid() const { return id != 0; }
    friend bool operator==(EventToken, EventToken) = default;
};

/// A multicast callback raised synchronously on the main thread.
///
/// Subscribing or leaving builds a new listener list and swaps it in as one step, so a raise
/// walks the list it started with: a handler that subscribes or leaves during a raise does not
/// disturb that raise (a new listener is first called on the next raise, a removed one is still
/// called this once). Raising with no listener does nothing. Raising allocates nothing.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a free handler; keep the token to leave again.
    EventToken Subscribe(Handler handler) {
        return Add(Listener{NextToken(), nullptr, {}, std::move(handler)});
    }

    /// Adds `object->method`; leave again with Unsubscribe(object, method) or the token.
    /// `object` must outlive the subscription.
    template <typename T>
    EventToken Subscribe(T* object, void (T::*method)(Args...)) {
        return Add(Listener{NextToken(), object, MethodKey(method),
                            [object, method](Args... args) { (object->*method)(args...); }});
    }

    void Unsubscribe(EventToken token) {
        RemoveWhere([token](const Listener& l) { return l.token == token; });
    }

    template <typename T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        const auto key = MethodKey(method);
        RemoveWhere(
            [object, &key](const Listener& l) { return l.object == object && l.method == key; });
    }

    /// Removes every listener.
    void Clear() { _listeners.reset(); }

    [[nodiscard]] bool HasListeners() const { return _listeners && !_listeners->empty(); }
    [[nodiscard]] std::size_t ListenerCount() const { return _listeners ? _listeners->size() : 0; }

    void Raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = _listeners;
        if (!snapshot) {
            return;
        }
        for (const Listener& listener : *snapshot) {
            listener.handler(args...);
        }
    }

    void operator()(Args... args) const { Raise(args...); }

private:
    struct Listener {
        EventToken token;
        const void* object;
        std::vector<unsigned char> method;  // bytes of the member pointer, for Unsubscribe
        Handler handler;
    };
    using List = std::vector<Listener>;

    template <typename M>
    static std::vector<unsigned char> MethodKey(M method) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&method);
        return {bytes, bytes + sizeof(M)};
    }

    static EventToken NextToken() {
        static std::uint64_t counter = 0;
        return EventToken{++counter};
    }

    EventToken Add(Listener listener) {
        const EventToken token = listener.token;
        auto next = _listeners ? std::make_shared<List>(*_listeners) : std::make_shared<List>();
        next->push_back(std::move(listener));
        _listeners = std::move(next);
        return token;
    }

    template <typename Pred>
    void RemoveWhere(Pred pred) {
        if (!_listeners) {
            return;
        }
        auto next = std::make_shared<List>();
        for (const Listener& l : *_listeners) {
            if (!pred(l)) {
                next->push_back(l);
            }
        }
        if (next->size() != _listeners->size()) {
            _listeners = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        }
    }

    std::shared_ptr<const List> _listeners;
};

}  // namespace Platform
