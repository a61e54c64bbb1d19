// One datum of the program's own type, kept for it by a field or a form
// (its form driver keeps a key table or a range there). The holder does not
// own it; it must outlive the holder's use. The kit never looks at it.
#pragma once

#include <any>
#include <type_traits>

namespace kit {

class UserDatum {
  public:
    // Setting one drops the other.
    template <class T>
    void set(T* datum) {
        datum_ = datum;
    }
    // The datum when it is a T (const or not as it was set), else nullptr.
    template <class T>
    T* get() const {
        if (const auto* held = std::any_cast<T*>(&datum_)) {
            return *held;
        }
        if constexpr (std::is_const_v<T>) {
            if (const auto* held = std::any_cast<std::remove_const_t<T>*>(&datum_)) {
                return *held;
            }
        }
        return nullptr;
    }

  private:
    std::any datum_;
};

} // namespace kit
