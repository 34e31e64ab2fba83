#pragma once
// The list of windows startup_bench writes from a running Tessalo and platform_windows.exe
// makes again: one line per window, parents before their children,
//   parent style exStyle alpha x y width height class<TAB>text
// parent is -1 for the main window, else the line number (from 0) of the parent; the text
// has its backslashes, tabs and line breaks escaped.

#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

namespace window_list {

struct TWindowLine {
  int parent = -1;
  DWORD style = 0;
  DWORD exStyle = 0;
  int alpha = 255;  // of a layered window
  int x = 0, y = 0, width = 0, height = 0;
  std::string className;
  std::string text;
};

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  return out;
}

inline std::string Unescaped(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

inline void Write(FILE* file, const TWindowLine& w) {
  std::fprintf(file, "%d %lx %lx %d %d %d %d %d %s\t%s\n", w.parent,
               static_cast<unsigned long>(w.style), static_cast<unsigned long>(w.exStyle), w.alpha,
               w.x, w.y, w.width, w.height, w.className.c_str(), Escaped(w.text).c_str());
}

// The line without its line break; none when it is not a window line.
inline std::optional<TWindowLine> Parse(const std::string& line) {
  TWindowLine w;
  unsigned long style = 0;
  unsigned long exStyle = 0;
  int used = 0;
  if (std::sscanf(line.c_str(), "%d %lx %lx %d %d %d %d %d %n", &w.parent, &style, &exStyle,
                  &w.alpha, &w.x, &w.y, &w.width, &w.height, &used) != 8) {
    return std::nullopt;
  }
  w.style = style;
  w.exStyle = exStyle;
  std::string rest = line.substr(used);
  size_t tab = rest.find('\t');
  w.className = rest.substr(0, tab);
  w.text = tab == std::string::npos ? std::string() : Unescaped(rest.substr(tab + 1));
  return w;
}

}  // namespace window_list
