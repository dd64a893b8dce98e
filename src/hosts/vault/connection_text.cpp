#include "hosts/vault/connection_text.h"

#include <algorithm>
#include <string_view>

namespace quintara::vault {
namespace {

constexpr std::string_view kKey = "password=";

struct Piece {
  std::size_t from = std::string::npos;
  std::size_t value = 0;
  std::size_t to = 0;
};

// "SCHEME://USER:PASSWORD@HOST..."; the colon goes with the password.
Piece PieceOfAddress(const std::string& connection) {
  constexpr std::string_view kScheme = "://";
  const auto scheme = connection.find(kScheme);
  if (scheme == std::string::npos) return {};
  const auto user = scheme + kScheme.size();
  const auto host = connection.find('@', user);
  const auto colon = connection.find(':', user);
  if (host == std::string::npos || colon > host || connection.find_first_of("/= ", user) < host) return {};
  return {colon, colon + 1, host};
}

// "password=VALUE", the value in single quotes where it holds a blank; a backslash guards a quote.
Piece PasswordPiece(const std::string& connection) {
  std::size_t at = connection.find(kKey);
  while (at != std::string::npos && at != 0 && connection[at - 1] != ' ' && connection[at - 1] != '/')
    at = connection.find(kKey, at + 1);
  if (at == std::string::npos) return PieceOfAddress(connection);
  Piece piece{at, at + kKey.size(), connection.size()};
  if (piece.value < connection.size() && connection[piece.value] == '\'') {
    auto end = ++piece.value;
    while (end < connection.size() && connection[end] != '\'') end += connection[end] == '\\' ? 2U : 1U;
    piece.to = std::min(end, connection.size());
  } else {
    piece.to = std::min(connection.find(' ', piece.value), connection.size());
  }
  return piece;
}

}  // namespace

std::string PasswordIn(const std::string& connection) {
  const auto piece = PasswordPiece(connection);
  if (piece.from == std::string::npos) return {};
  std::string password;
  for (auto at = piece.value; at < piece.to; ++at) {
    if (connection[at] == '\\' && at + 1 < piece.to) ++at;
    password += connection[at];
  }
  return password;
}

std::string WithoutPassword(const std::string& connection) {
  const auto piece = PasswordPiece(connection);
  if (piece.from == std::string::npos) return connection;
  auto end = piece.to;
  if (end < connection.size() && connection[end] == '\'') ++end;
  if (end < connection.size() && connection[end] == ' ') ++end;
  return connection.substr(0, piece.from) + connection.substr(end);
}

}  // namespace quintara::vault
