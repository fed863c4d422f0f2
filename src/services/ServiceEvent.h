// A small multicast event for platform back ends: handlers are added and removed by id.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        int id = nextId_++;
        handlers_.emplace(id, std::move(h));
        return id;
    }
    void Remove(int id) { handlers_.erase(id); }
    size_t Count() const { return handlers_.size(); }

    // Handlers may add or remove handlers while being called; the ones present at the start are called.
    void Invoke(Args... args) {
        auto snapshot = handlers_;
        for (auto& [id, h] : snapshot)
            if (handlers_.count(id)) h(args...);
    }

private:
    std::map<int, Handler> handlers_;
    int nextId_ = 1;
};
