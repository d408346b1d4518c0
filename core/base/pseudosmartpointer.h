// The pointer registry. Many units keep global pointers into vrenn trees and
// other lists (the player character, the vrenn a script has grabbed, the
// looker's target, loaded content lists, menus, boards). A unit registers
// such a variable once at start-up; afterwards every routine that frees a
// vrenn, an attribute node, a menu, a board or a sprite record reports the
// address it frees, and the registry sets every registered variable that
// still holds that address to nil. The same report for a freshly allocated
// address catches a variable left pointing at memory freed earlier.
//
// Registered variables are SmartPointer<T> objects: they read and assign
// like T*, and tell the registry what they hold, so that a report finds
// the holders of an address through an index instead of looking at every
// registered variable. Allocation costs the same with six hundred
// registered variables as with none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The memory trace switch (configuration keyword DEBUG_MEMORYLEAK; the
// debug configuration only). Defined with the other option variables in
// core/base/ui4qm.cpp, so the configuration reader needs nothing else.
extern bool Debug_MemoryLeak;

namespace psp {
struct Entry;
struct VarOps {
  const void* (*get)(const void* var);
  void (*clear)(void* var);
  void (*forget)(void* var);  // the registry drops the variable's entry
};
Entry* Attach(std::string_view label, void* var, const VarOps* ops);
void Detach(Entry* e);
// The variable changed from old_p to new_p.
void Moved(Entry* e, const void* old_p, const void* new_p);
// A reference to the variable is handed out (see SmartPointer::Var); while
// it is open the variable is checked by value.
void OpenRef(Entry* e);
void CloseRef(Entry* e, const void* old_p);
}  // namespace psp

// A global pointer variable that the registry may clear.
template <class T>
class SmartPointer {
public:
  constexpr SmartPointer() noexcept = default;
  SmartPointer(const SmartPointer&) = delete;
  ~SmartPointer() { DetachFromRegistry(); }

  SmartPointer& operator=(T* p) {
    if (entry_ && p != p_) psp::Moved(entry_, p_, p);
    p_ = p;
    return *this;
  }
  SmartPointer& operator=(const SmartPointer& o) { return *this = o.p_; }

  operator T*() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  T& operator*() const noexcept { return *p_; }
  T* get() const noexcept { return p_; }

  // For routines that take a list head by reference (DisposeVrenn,
  // AppendVrenn, SetSAtt, ...): DisposeVrenn(Some_List.Var()). The routine
  // works on the variable itself; the registry keeps watching it.
  class Ref {
  public:
    explicit Ref(SmartPointer& v) : v_(v), old_(v.p_) {
      if (v_.entry_) psp::OpenRef(v_.entry_);
    }
    Ref(const Ref&) = delete;
    ~Ref() {
      if (v_.entry_) psp::CloseRef(v_.entry_, old_);
    }
    operator T*&() noexcept { return v_.p_; }

  private:
    SmartPointer& v_;
    const void* old_;
  };
  Ref Var() { return Ref(*this); }

  // Registration (Attach_SmartPointer) and the registry's own use.
  void AttachAs(std::string_view label) {
    if (!entry_) entry_ = psp::Attach(label, this, &kOps);
  }
  void DetachFromRegistry() {
    if (entry_) psp::Detach(entry_);
    entry_ = nullptr;
  }
  bool IsRegistered() const noexcept { return entry_ != nullptr; }

private:
  static const void* Get(const void* var) { return static_cast<const SmartPointer*>(var)->p_; }
  static void Clear(void* var) { static_cast<SmartPointer*>(var)->p_ = nullptr; }
  static void Forget(void* var) { static_cast<SmartPointer*>(var)->entry_ = nullptr; }
  static inline const psp::VarOps kOps = {&Get, &Clear, &Forget};

  T* p_ = nullptr;
  psp::Entry* entry_ = nullptr;
};

// Registers a variable with its label (name, colon, blank, type:
// "Grabbed_Vrenn: VrennPtr"). A variable is registered once; entries live
// until Purge at shut-down.
template <class T>
void Attach_SmartPointer(std::string_view label, SmartPointer<T>* var) {
  var->AttachAs(label);
}

// Takes a variable out of the registry (for variables that live shorter
// than the program, such as those of a test).
template <class T>
void Detach_SmartPointer(SmartPointer<T>* var) {
  var->DetachFromRegistry();
}

// Sets every registered variable that holds p to nil; true when there was
// one. With a non-empty msg each one cleared is logged: "ERROR: msg (label)
// is purged. :" + p in 16 hexadecimal digits when report is true, the same
// beginning "WARNING: " when it is false (that one in the debug
// configuration only).
bool CheckAndNil_Pointer(std::string_view msg, const void* p, bool report);

// "MEMORY_TRACE: msg :" + p, in the debug configuration when
// Debug_MemoryLeak is on.
void Trace_MemoryLeak(std::string_view msg, const void* p);

// 16 upper-case hexadecimal digits.
std::string PointerHex(const void* p);

// Frees every entry; the variables themselves are left as they are.
void Purge();

int NumSmartPointers();  // registered variables

void InitPseudoSmartPointer();
void DonePseudoSmartPointer();
