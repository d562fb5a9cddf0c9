#include "league/board_key.h"

#include <sodium.h>

#include <cstring>
#include <stdexcept>

namespace qzm {

namespace {

void InitialiseSodium() {
  // Idempotent and thread-safe; it fails only when the system has no random source.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not start");
}

bool FromHex(std::string_view text, uint8_t* out, size_t length) {
  if (text.size() != length * 2) return false;
  size_t written = 0;
  const char* end = nullptr;
  return sodium_hex2bin(out, length, text.data(), text.size(), nullptr, &written, &end) == 0 &&
         written == length && end == text.data() + text.size();
}

}  // namespace

PublicKey BoardKey::Public() const {
  PublicKey key{};
  std::memcpy(key.data(), secret.data() + kSecretKeyLength - kPublicKeyLength, kPublicKeyLength);
  return key;
}

BoardKey GenerateBoardKey() {
  InitialiseSodium();
  BoardKey key;
  PublicKey ignored{};
  crypto_sign_keypair(ignored.data(), key.secret.data());
  return key;
}

Signature SignBytes(const BoardKey& key, std::string_view bytes) {
  InitialiseSodium();
  Signature signature{};
  crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const uint8_t*>(bytes.data()),
                       bytes.size(), key.secret.data());
  return signature;
}

bool SignatureMatches(const PublicKey& key, std::string_view bytes, const Signature& signature) {
  InitialiseSodium();
  return crypto_sign_verify_detached(signature.data(),
                                     reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     key.data()) == 0;
}

std::string HexText(const uint8_t* bytes, size_t length) {
  std::string text(length * 2 + 1, '\0');
  sodium_bin2hex(text.data(), text.size(), bytes, length);
  text.pop_back();
  return text;
}

std::optional<PublicKey> PublicKeyFromHex(std::string_view text) {
  PublicKey key{};
  if (!FromHex(text, key.data(), key.size())) return std::nullopt;
  return key;
}

std::optional<BoardKey> BoardKeyFromText(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.remove_suffix(1);
  BoardKey key;
  if (!FromHex(text, key.secret.data(), key.secret.size())) return std::nullopt;
  InitialiseSodium();
  PublicKey derived{};
  if (crypto_sign_ed25519_sk_to_pk(derived.data(), key.secret.data()) != 0) return std::nullopt;
  std::array<uint8_t, crypto_sign_SEEDBYTES> seed{};
  crypto_sign_ed25519_sk_to_seed(seed.data(), key.secret.data());
  std::array<uint8_t, kSecretKeyLength> rebuilt{};
  crypto_sign_seed_keypair(derived.data(), rebuilt.data(), seed.data());
  const bool consistent = sodium_memcmp(rebuilt.data(), key.secret.data(), rebuilt.size()) == 0;
  sodium_memzero(rebuilt.data(), rebuilt.size());
  sodium_memzero(seed.data(), seed.size());
  if (!consistent) return std::nullopt;
  return key;
}

std::string BoardKeyText(const BoardKey& key) {
  return HexText(key.secret.data(), key.secret.size()) + "\n";
}

}  // namespace qzm
