#pragma once

#include <deque>
#include <utility>

// The front of a scripted double's queue of answers, taken off it; fallback when the script has
// run out.
template <class T>
T TakeNext(std::deque<T>& queue, T fallback = T{}) {
  if (queue.empty()) {
    return fallback;
  }
  T next = std::move(queue.front());
  queue.pop_front();
  return next;
}
