// A small writer of JSON objects for the automation port.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zandorel {

// Builds JSON text in out_ as calls arrive, so every Begin must be matched by its End. first_
// keeps one flag per open container, true until that container's first member, and Separate uses
// it to decide on commas.
class JsonWriter {
 public:
  JsonWriter& BeginObject() { return Open('{'); }
  JsonWriter& EndObject() { return Close('}'); }
  JsonWriter& BeginArray() { return Open('['); }
  JsonWriter& EndArray() { return Close(']'); }
  JsonWriter& Key(const std::string& k) {
    Separate();
    AppendString(k);
    out_ += ':';
    // The comma, if any, came before the key, so afterKey_ makes the next value skip Separate's
    // comma.
    afterKey_ = true;
    return *this;
  }
  JsonWriter& Value(const std::string& s) {
    Separate();
    AppendString(s);
    return *this;
  }
  JsonWriter& Value(const char* s) { return Value(std::string(s)); }
  JsonWriter& Value(bool b) {
    Separate();
    out_ += b ? "true" : "false";
    return *this;
  }
  JsonWriter& Value(double d) {
    Separate();
    if (!std::isfinite(d)) {
      out_ += "null";
    } else if (d == std::floor(d) && std::fabs(d) < 1e15) {
      out_ += std::to_string(static_cast<long long>(d));
    } else {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.10g", d);
      out_ += buf;
    }
    return *this;
  }
  // An int takes the double path and prints the same digits.
  JsonWriter& Value(int v) { return Value(double(v)); }
  JsonWriter& Value(long long v) {
    Separate();
    out_ += std::to_string(v);
    return *this;
  }
  JsonWriter& Null() {
    Separate();
    out_ += "null";
    return *this;
  }
  template <class T>
  JsonWriter& Field(const std::string& k, const T& v) {
    Key(k);
    return Value(v);
  }
  template <class Range>
  JsonWriter& NumberArray(const std::string& k, const Range& values) {
    Key(k);
    BeginArray();
    for (const auto& v : values) Value(double(v));
    return EndArray();
  }
  const std::string& str() const { return out_; }

  // Gives the escaped, quoted form of a string without touching any other writer.
  static std::string Quote(const std::string& s) {
    JsonWriter w;
    w.AppendString(s);
    return w.out_;
  }

 private:
  JsonWriter& Open(char c) {
    Separate();
    out_ += c;
    first_.push_back(true);
    return *this;
  }
  JsonWriter& Close(char c) {
    out_ += c;
    // The guard keeps an extra End from popping an empty stack.
    if (!first_.empty()) first_.pop_back();
    return *this;
  }
  void Separate() {
    if (afterKey_) {
      afterKey_ = false;
      return;
    }
    if (!first_.empty()) {
      if (!first_.back()) out_ += ',';
      first_.back() = false;
    }
  }
  void AppendString(const std::string& s) {
    out_ += '"';
    for (unsigned char ch : s) {
      switch (ch) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default:
          if (ch < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", ch);
            out_ += buf;
          } else {
            out_ += char(ch);
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  std::vector<bool> first_;
  bool afterKey_ = false;
};

}  // namespace zandorel
