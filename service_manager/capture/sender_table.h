// The toolbar's senders and their form windows: ten slots used as a ring with
// one free slot ahead of the newest entry, so the nine newest senders are
// remembered and the oldest is forgotten first.
#pragma once

#include <array>

template <typename Window>
class SenderTable {
 public:
  // Stores the pair in the first free slot and frees the slot after it (slot
  // 0 after slot 9), which forgets the oldest sender. A null window is not
  // stored: it would hide a later window of the same sender from the lookup.
  void RegisterSenderWindow(Window* window, int sender) {
    if (!window) return;
    for (std::size_t at = 0; at < slots.size(); ++at) {
      if (slots[at].state != State::Free) continue;
      slots[at] = {State::Held, sender, window};
      slots[(at + 1) % slots.size()] = {};
      return;
    }
  }

  // The window of the first slot, from slot 0 upwards, that holds `sender`;
  // null when there is none.
  Window* Find(int sender) const {
    for (const Slot& slot : slots)
      if (slot.state == State::Held && slot.sender == sender) return slot.window;
    return nullptr;
  }

  // Called when `window` is destroyed: its slots stop matching any sender but
  // keep their place in the ring, so no other sender is forgotten early.
  void Release(const Window* window) {
    for (Slot& slot : slots)
      if (slot.state == State::Held && slot.window == window) slot = {State::Vacated, 0, nullptr};
  }

 private:
  // Slots are told apart by state, not by a sender number of -1: the number
  // is the toolbar's and may be any value.
  enum class State { Free, Held, Vacated };
  struct Slot {
    State state = State::Free;
    int sender = -1;
    Window* window = nullptr;
  };
  std::array<Slot, 10> slots{};
};
