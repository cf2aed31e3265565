// A move-only holder of one COM interface reference, released when the holder
// goes.
#pragma once

#include <unknwn.h>

#include <utility>

template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes over a reference the caller owns (no AddRef).
  explicit ComPtr(Interface* owned) : pointer(owned) {}
  ~ComPtr() { Reset(); }

  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      pointer = std::exchange(other.pointer, nullptr);
    }
    return *this;
  }

  // A new reference to `borrowed` (AddRef).
  static ComPtr Share(Interface* borrowed) {
    if (borrowed) borrowed->AddRef();
    return ComPtr(borrowed);
  }

  Interface* Get() const { return pointer; }
  Interface* operator->() const { return pointer; }
  explicit operator bool() const { return pointer != nullptr; }

  // For out-parameters: releases what is held and hands out the slot.
  Interface** Receive() {
    Reset();
    return &pointer;
  }
  void Reset() {
    if (pointer) std::exchange(pointer, nullptr)->Release();
  }

  // The same object's interface `id`; empty when it has none.
  template <typename Other>
  ComPtr<Other> As(REFIID id) const {
    ComPtr<Other> other;
    if (pointer) pointer->QueryInterface(id, reinterpret_cast<void**>(other.Receive()));
    return other;
  }

 private:
  Interface* pointer = nullptr;
};
