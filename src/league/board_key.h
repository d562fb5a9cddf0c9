#pragma once
// A board's Ed25519 signing key and the public half the other boards list in their
// rosters. The secret key never leaves the board; the roster carries only public keys.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qzm {

inline constexpr size_t kPublicKeyLength = 32;
inline constexpr size_t kSecretKeyLength = 64;  // the seed followed by the public key
inline constexpr size_t kSignatureLength = 64;

using PublicKey = std::array<uint8_t, kPublicKeyLength>;
using Signature = std::array<uint8_t, kSignatureLength>;

struct BoardKey {
  std::array<uint8_t, kSecretKeyLength> secret{};
  PublicKey Public() const;
};

BoardKey GenerateBoardKey();
Signature SignBytes(const BoardKey& key, std::string_view bytes);
bool SignatureMatches(const PublicKey& key, std::string_view bytes, const Signature& signature);

// Lower-case hexadecimal, as keys are written in the roster and the key file.
std::string HexText(const uint8_t* bytes, size_t length);
// Nothing unless the text is exactly that many bytes in hexadecimal (either case).
std::optional<PublicKey> PublicKeyFromHex(std::string_view text);
// The key file holds the secret key in hexadecimal on one line; nothing when it does not,
// or when its public half is not the one its seed gives.
std::optional<BoardKey> BoardKeyFromText(std::string_view text);
std::string BoardKeyText(const BoardKey& key);

}  // namespace qzm
