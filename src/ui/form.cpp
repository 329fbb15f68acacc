/*
 * Resolves registered names to controls, single ones first, and visits every control: singles by
 * name with index -1, then every array element, unloaded ones included.
 */
#include "ui/form.h"

namespace zandorel {

Control* Form::Find(const std::string& name, int index) {
  if (auto it = singles_.find(name); it != singles_.end()) return it->second;
  if (auto it = arrays_.find(name); it != arrays_.end()) {
    // Index 9 of a nine-element array gives nullptr.
    if (index < 0 || std::size_t(index) >= it->second->size()) return nullptr;
    return &(*it->second)[std::size_t(index)];
  }
  return nullptr;
}

bool Form::IsArray(const std::string& name) const { return arrays_.count(name) != 0; }

void Form::ForEachControl(const std::function<void(const std::string&, int, Control&)>& fn) {
  for (auto& [name, c] : singles_) fn(name, -1, *c);
  for (auto& [name, a] : arrays_)
    for (std::size_t i = 0; i < a->size(); ++i) fn(name, int(i), (*a)[i]);
}

}  // namespace zandorel
