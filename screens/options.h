// The map of string keys to string values with which the game tells a screen (or a mode's Play)
// what to show. Keys are compared exactly, letter case included, and the entries keep the order in
// which they were put in. Values are read with the strict helpers of option_parse.h.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Options {
 public:
  using Entry = std::pair<std::string, std::string>;
  using const_iterator = std::vector<Entry>::const_iterator;

  Options() = default;
  // A key repeated in the list keeps its first place and takes the later value, as Set does.
  Options(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
  }

  // Adds the key at the end, or replaces the value of a key already present.
  void Set(std::string key, std::string value) {
    for (Entry& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    entries_.emplace_back(std::move(key), std::move(value));
  }
  bool Has(std::string_view key) const { return find(key) != end(); }
  // The value of `key`, or none when the map lacks it.
  const std::string* Get(std::string_view key) const {
    const_iterator it = find(key);
    return it == end() ? nullptr : &it->second;
  }

  const_iterator find(std::string_view key) const {
    for (const_iterator it = entries_.begin(); it != entries_.end(); ++it)
      if (it->first == key) return it;
    return entries_.end();
  }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

namespace Canvases {
using ::Options;
}  // namespace Canvases
