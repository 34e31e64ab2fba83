/*
 * Pulls form values and text out of tracker HTML by scanning the page text, comparing tag and
 * attribute names without regard to case. ForEachTag finds each tag with a given opening and hands
 * its attribute text as a Tag to a callback, which stops the walk by answering true. Select
 * lookups first bound the list between its tag and "</select>" with FindSelect, then walk options
 * only there. The rest raises the counter in an issue title and encodes or flattens texts for
 * requests.
 */
#include "crash/delivery/tracker/tracker_pages.h"

#include <cctype>
#include <string>

namespace tessalo {
namespace {

constexpr int kMaxCount = 9999;

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    c = Lower(c);
  }
  return lowered;
}

bool SameText(std::string_view a, std::string_view b) {
  return Lowered(a) == Lowered(b);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
    text.remove_prefix(1);
  }
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
    text.remove_suffix(1);
  }
  return text;
}

// Finds `what` in `page` from `from` on without regard to case.
size_t FindNoCase(std::string_view page, std::string_view what, size_t from) {
  // An empty search text finds nothing here, unlike in ContainsText; each start position is tried,
  // comparing lowered bytes.
  if (what.empty() || from > page.size()) {
    return std::string_view::npos;
  }
  for (size_t at = from; at + what.size() <= page.size(); ++at) {
    size_t i = 0;
    while (i < what.size() && Lower(page[at + i]) == Lower(what[i])) {
      ++i;
    }
    if (i == what.size()) {
      return at;
    }
  }
  return std::string_view::npos;
}

// One tag's attributes, e.g. `name="a" value='b' selected`.
class Tag {
 public:
  explicit Tag(std::string_view inside) : inside_(inside) {}

  // The attribute's value without quotes; nothing when the tag lacks it.
  std::optional<std::string> Attribute(std::string_view wanted) const {
    // Pairs are read in order and the first matching name, in any case, answers; a bare name such
    // as `selected` gives an empty string, which still counts as present.
    size_t at = 0;
    while (at < inside_.size()) {
      while (at < inside_.size() && IsSpace(inside_[at])) {
        ++at;
      }
      size_t nameStart = at;
      while (at < inside_.size() && !IsSpace(inside_[at]) && inside_[at] != '=') {
        ++at;
      }
      std::string_view name = inside_.substr(nameStart, at - nameStart);
      std::optional<std::string> value;
      if (at < inside_.size() && inside_[at] == '=') {
        ++at;
        value = ReadValue(at);
      }
      if (!name.empty() && SameText(name, wanted)) {
        return value ? value : std::string();
      }
      if (name.empty() && !value) {
        ++at;  // a stray character: step over it
      }
    }
    return std::nullopt;
  }

 private:
  static bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '/'; }

  std::string ReadValue(size_t& at) const {
    // A quoted value runs to the matching quote, or to the tag's end when unclosed, and `at` moves
    // past the quote; an unquoted one stops only at a blank or control byte, so `value=x/` gives
    // "x/".
    if (at < inside_.size() && (inside_[at] == '"' || inside_[at] == '\'')) {
      char quote = inside_[at++];
      size_t end = inside_.find(quote, at);
      if (end == std::string_view::npos) {
        end = inside_.size();
      }
      std::string value(inside_.substr(at, end - at));
      at = end < inside_.size() ? end + 1 : end;
      return value;
    }
    size_t start = at;
    while (at < inside_.size() && static_cast<unsigned char>(inside_[at]) > ' ') {
      ++at;
    }
    return std::string(inside_.substr(start, at - start));
  }

  std::string_view inside_;
};

// Calls `visit(tag, endOfTag)` for every tag opened by `opening` ("<input") until it
// answers true; the text inside the tag excludes the opening and the ">".
template <typename Visit>
void ForEachTag(std::string_view page, std::string_view opening, Visit visit, size_t from = 0,
                size_t to = std::string_view::npos) {
  // Offsets handed to `visit` are page offsets, as the region is a prefix of the page; a tag whose
  // ">" lies at or past `to` ends the walk.
  std::string_view region = page.substr(0, std::min(to, page.size()));
  size_t at = FindNoCase(region, opening, from);
  while (at != std::string_view::npos) {
    size_t inside = at + opening.size();
    // "<input" must not match "<inputs": the name ends at a blank, "/" or ">".
    if (inside < region.size() && static_cast<unsigned char>(region[inside]) > ' ' &&
        region[inside] != '>' && region[inside] != '/') {
      at = FindNoCase(region, opening, inside);
      continue;
    }
    size_t close = region.find('>', inside);
    if (close == std::string_view::npos) {
      return;
    }
    if (visit(Tag(region.substr(inside, close - inside)), close + 1)) {
      return;
    }
    at = FindNoCase(region, opening, close + 1);
  }
}

struct SelectRegion {
  size_t start = 0;
  size_t end = 0;
};

std::optional<SelectRegion> FindSelect(std::string_view page, std::string_view name) {
  std::optional<SelectRegion> region;
  // The first select of that name wins; its region runs from after the tag to "</select>", or to
  // the page end.
  ForEachTag(page, "<select", [&](const Tag& tag, size_t after) {
    std::optional<std::string> tagName = tag.Attribute("name");
    if (!tagName || !SameText(*tagName, name)) {
      return false;
    }
    size_t end = FindNoCase(page, "</select>", after);
    region = SelectRegion{after, end == std::string_view::npos ? page.size() : end};
    return true;
  });
  return region;
}

std::string OptionText(std::string_view page, size_t after, size_t regionEnd) {
  // The text ends at the first of "</option>", the region end or the next "<"; npos is the largest
  // size_t, so a failed search loses to the region end. "<option> High </option>" gives "High".
  size_t end = std::min(FindNoCase(page, "</option>", after), regionEnd);
  size_t nextTag = page.find('<', after);
  end = std::min(end, nextTag);
  if (end == std::string_view::npos || end > page.size()) {
    end = std::min(regionEnd, page.size());
  }
  return std::string(Trimmed(page.substr(after, end - after)));
}

}  // namespace

std::optional<std::string> InputValue(std::string_view page, std::string_view name) {
  std::optional<std::string> found;
  ForEachTag(page, "<input", [&](const Tag& tag, size_t) {
    std::optional<std::string> tagName = tag.Attribute("name");
    std::optional<std::string> value = tag.Attribute("value");
    // An input of that name with an empty or missing value is passed over for later ones.
    if (tagName && SameText(*tagName, name) && value && !value->empty()) {
      found = value;
      return true;
    }
    return false;
  });
  return found;
}

std::optional<std::string> TextAreaValue(std::string_view page, std::string_view name) {
  std::optional<std::string> found;
  ForEachTag(page, "<textarea", [&](const Tag& tag, size_t after) {
    std::optional<std::string> tagName = tag.Attribute("name");
    if (!tagName || !SameText(*tagName, name)) {
      return false;
    }
    size_t end = FindNoCase(page, "</textarea>", after);
    // The raw text up to "</textarea>" is kept untrimmed; an empty area gives an empty string, not
    // nothing.
    found = std::string(
        page.substr(after, (end == std::string_view::npos ? page.size() : end) - after));
    return true;
  });
  return found;
}

std::optional<std::string> SelectedOption(std::string_view page, std::string_view name) {
  std::optional<SelectRegion> region = FindSelect(page, name);
  if (!region) {
    return std::nullopt;
  }
  std::optional<std::string> found;
  ForEachTag(
      page, "<option",
      [&](const Tag& tag, size_t after) {
        // The first option carrying `selected` decides, its value attribute before its text; with
        // none selected the answer is nothing.
        if (!tag.Attribute("selected")) {
          return false;
        }
        found = tag.Attribute("value");
        if (!found) {
          found = OptionText(page, after, region->end);
        }
        return true;
      },
      region->start, region->end);
  return found;
}

std::optional<std::string> OptionValue(std::string_view page, std::string_view name,
                                       std::string_view text) {
  std::optional<SelectRegion> region = FindSelect(page, name);
  if (!region) {
    return std::nullopt;
  }
  std::optional<std::string> found;
  ForEachTag(
      page, "<option",
      [&](const Tag& tag, size_t after) {
        std::string optionText = OptionText(page, after, region->end);
        // Options match by trimmed visible text in any case; the answer is the value attribute,
        // else that text.
        if (!SameText(optionText, Trimmed(text))) {
          return false;
        }
        std::optional<std::string> value = tag.Attribute("value");
        found = value ? *value : optionText;
        return true;
      },
      region->start, region->end);
  // With no option of that text, the currently selected one answers, which may itself be nothing.
  return found ? found : SelectedOption(page, name);
}

std::string TextAfter(std::string_view page, std::string_view marker, int n) {
  if (marker.empty() || n < 1) {
    return {};
  }
  // The search runs on a lowered copy, so the answer is lower-case too. Marker "id=" with n 2 on
  // "id=7&id=42\"" gives "42": the second match, cut at the first blank, quote, "&", "<", ">" or
  // backslash.
  const std::string lowered = Lowered(page);
  const std::string loweredMarker = Lowered(marker);
  size_t at = 0;
  for (int i = 0; i < n; ++i) {
    at = lowered.find(loweredMarker, at);
    if (at == std::string::npos) {
      return {};
    }
    at += loweredMarker.size();
  }
  size_t end = lowered.find_first_of(" \"'&<>\\", at);
  return lowered.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool ContainsText(std::string_view page, std::string_view text) {
  return text.empty() || FindNoCase(page, text, 0) != std::string_view::npos;
}

std::optional<std::string> RaisedTitle(std::string_view title) {
  size_t at = 0;
  while ((at = title.find(" - ", at)) != std::string_view::npos) {
    size_t digits = at + 3;
    size_t end = digits;
    // The first " - " followed by digits is raised, reading at most nine digits so stol stays in
    // range: "[v1.2 - 1]: X" becomes "[v1.2 - 2]: X". A count at kMaxCount or above gives nothing;
    // a title without such a number returns unchanged.
    while (end < title.size() && end - digits < 9 && title[end] >= '0' && title[end] <= '9') {
      ++end;
    }
    if (end > digits) {
      long count = std::stol(std::string(title.substr(digits, end - digits)));
      if (count >= kMaxCount) {
        return std::nullopt;
      }
      return std::string(title.substr(0, digits)) + std::to_string(count + 1) +
             std::string(title.substr(end));
    }
    at = digits;
  }
  return std::string(title);
}

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : text) {
    // Only ASCII letters and digits stay; unlike MailtoEncode, "-" and bytes from 128 up are
    // encoded: "x-y z" gives "x%2Dy%20z".
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      encoded += c;
    } else {
      auto byte = static_cast<unsigned char>(c);
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 15];
    }
  }
  return encoded;
}

std::string FlattenedBody(std::string_view body) {
  std::string flat(body);
  for (char& c : flat) {
    // Each control byte becomes one blank, keeping the length: "a\r\nb" gives "a  b", where
    // HeaderValue gives "a b".
    if (static_cast<unsigned char>(c) < 32) {
      c = ' ';
    }
  }
  return flat;
}

}  // namespace tessalo
