/*
 * Screens a URL by prefix, length and bytes, without parsing it.
 */
#include "platform/http.hpp"

#include <cctype>

namespace cranklet::http {

bool url_allowed(std::string_view url) {
  std::string head;
  for (char c : url.substr(0, 8)) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t skip = 0;
  if (head.starts_with("https://")) skip = 8;
  else if (head.starts_with("http://")) skip = 7;
  else return false;
  if (url.size() <= skip || url[skip] == '/' || url.size() > 8192) return false;
  // Bytes from 0x80 up pass.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace cranklet::http
