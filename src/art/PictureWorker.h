// One background thread that paints, loads and caches pictures, so that no frame waits for cairo, the PNG
// codec or the disk. Off by default (work then runs where it is posted, as tests and headless runs need for
// repeatable frames); the windowed game turns it on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "art/Image.h"

namespace art {

class PictureWorker {
 public:
  using Work = std::function<Image(std::string& error)>;
  struct Done {
    uint64_t key = 0;
    Image image;
    std::string error;
  };

  // Runs posted work on the background thread from now on (true) or at once where it is posted (false).
  static void SetBackground(bool on);
  static bool Background();
  // Queues work under key unless that key is queued, running or done already. The most recently posted runs
  // first: in a scrolling list, what came into view last is what the player looks at.
  static void Post(uint64_t key, Work work);
  // Work whose only product is its effect (a cache file written): nothing waits to be taken.
  static void PostDetached(uint64_t key, std::function<void()> work);
  // The result for key now: queued work runs here at once, running work is waited for. False when key was
  // never posted (or was taken or dropped).
  static bool Wait(uint64_t key, Done& out);
  // Forgets key: queued work is dropped, running work's result is thrown away when it finishes.
  static void Discard(uint64_t key);
  // Whether key is queued, running or done and not yet taken.
  static bool Pending(uint64_t key);
  // Takes the finished result for key, if there is one (the thread that posts).
  static bool Take(uint64_t key, Done& out);
  // Drops queued work whose key fails keep (rows scrolled out of view); running work finishes.
  static void Prune(const std::function<bool(uint64_t key)>& keep);
  // Drops everything queued and done, waits for running work (tests; the cache being cleared).
  static void Clear();
};

}  // namespace art
