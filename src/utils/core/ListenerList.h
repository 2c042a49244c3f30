#pragma once
// Listeners are told from the most recently added to the first. The list is copied before
// a notification so a listener may add or remove listeners (itself included) while it runs;
// one removed during a notification is not called afterwards (it may be gone by then).
#include <algorithm>
#include <vector>

template <class Listener>
class ListenerList {
public:
    void add(Listener* listener) {
        if (listener)
            _listeners.push_back(listener);
    }

    void remove(Listener* listener) {
        auto it = std::find(_listeners.rbegin(), _listeners.rend(), listener);
        if (it != _listeners.rend())
            _listeners.erase(std::next(it).base());
    }

    template <class Call>
    void fire(Call&& call) const {
        const std::vector<Listener*> copy = _listeners;
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
            if (contains(*it))
                call(**it);
        }
    }

    bool contains(Listener* listener) const {
        return std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end();
    }
    std::size_t size() const { return _listeners.size(); }
    bool empty() const { return _listeners.empty(); }

private:
    std::vector<Listener*> _listeners;
};
