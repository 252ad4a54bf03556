#include <gmock/gmock.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/bundles/Digest.h"
#include "platform/bundles/Signing.h"
#include "support/TestContent.h"

namespace {

using bundles::KeyError;
using bundles::PrivateKey;
using bundles::PublicKey;
using testing::HasSubstr;

TEST(DigestTest, Sha256MatchesTheStandardVectorsInLowerCaseHex) {
  const std::pair<std::string, std::string> vectors[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {std::string("\0\xff", 2), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
  };
  for (const auto& [bytes, hex] : vectors) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(bundles::ToHex(bundles::Sha256(bytes)), hex);
    // Given one byte at a time, and in one piece after an empty one.
    bundles::Sha256Stream bytewise, whole;
    for (const char byte : bytes) bytewise.Update(std::string_view(&byte, 1));
    whole.Update("");
    whole.Update(bytes);
    EXPECT_EQ(bundles::ToHex(bytewise.Final()), hex);
    EXPECT_EQ(bundles::ToHex(whole.Final()), hex);
  }
}

TEST(SigningTest, APublicKeyIsExactly64HexDigitsOfEitherCase) {
  const std::string digits = "00112233445566778899aabbccddeeff00112233445566778899AABBCCDDEEFF";
  EXPECT_EQ(PublicKey::FromHex(digits).ToHex(), "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");
  const std::string rejected[] = {
      "", digits.substr(1), digits + "0", digits.substr(2) + "0g", digits.substr(2) + " 0", "0x" + digits.substr(2)};
  for (const std::string& hex : rejected) {
    SCOPED_TRACE(hex);
    try {
      PublicKey::FromHex(hex);
      ADD_FAILURE() << "accepted";
    } catch (const KeyError& error) {
      EXPECT_STREQ(error.what(), "A public key is 64 hexadecimal digits");
    }
  }
}

TEST(SigningTest, ASignatureVerifiesOnlyItsMessageUnderItsKey) {
  const PrivateKey key = PrivateKey::Generate();
  const PublicKey publicKey = PublicKey::FromHex(key.Public().ToHex());
  const bundles::Signature signature = key.Sign("the list");
  EXPECT_TRUE(publicKey.Verifies("the list", signature));
  EXPECT_FALSE(publicKey.Verifies("the list!", signature));
  EXPECT_FALSE(PrivateKey::Generate().Public().Verifies("the list", signature));
  bundles::Signature flipped = signature;
  flipped[63] ^= 0x01;
  EXPECT_FALSE(publicKey.Verifies("the list", flipped));
}

class KeyFileTest : public testing::Test {
 protected:
  TestContent Folder;
  std::filesystem::path File = Folder.Root() / "signing.pem";
};

TEST_F(KeyFileTest, ASavedKeyLoadsAsTheSameKeyFromAFileOnlyItsOwnerReads) {
  const PrivateKey key = PrivateKey::Generate();
  key.SavePem(File);
  struct stat status {};
  ASSERT_EQ(stat(File.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600);
  std::ifstream in(File);
  std::string firstLine;
  std::getline(in, firstLine);
  EXPECT_EQ(firstLine, "-----BEGIN PRIVATE KEY-----") << "PKCS#8";
  const PrivateKey loaded = PrivateKey::LoadPem(File);
  EXPECT_EQ(loaded.Public(), key.Public());
  EXPECT_TRUE(key.Public().Verifies("m", loaded.Sign("m")));
}

TEST_F(KeyFileTest, AnExistingFileIsNeverOverwritten) {
  Folder.Write("signing.pem", "kept");
  try {
    PrivateKey::Generate().SavePem(File);
    ADD_FAILURE() << "overwrote the file";
  } catch (const KeyError& error) {
    EXPECT_THAT(error.what(), HasSubstr(File.string()));
  }
  std::ifstream in(File);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

TEST_F(KeyFileTest, OnlyAnEd25519PemLoadsAndErrorsNameTheFile) {
  // A key of the same size but for key exchange, written as a well-formed PKCS#8 PEM.
  EVP_PKEY* exchange = EVP_PKEY_Q_keygen(nullptr, nullptr, "X25519");
  ASSERT_TRUE(exchange);
  FILE* out = std::fopen((Folder.Root() / "x25519.pem").c_str(), "w");
  ASSERT_TRUE(out);
  ASSERT_EQ(PEM_write_PrivateKey(out, exchange, nullptr, nullptr, 0, nullptr, nullptr), 1);
  std::fclose(out);
  EVP_PKEY_free(exchange);
  Folder.Write("garbage.pem", "-----BEGIN PRIVATE KEY-----\nnot base64\n-----END PRIVATE KEY-----\n");
  const std::pair<std::string, std::string> cases[] = {
      {"x25519.pem", "not an Ed25519 key"},
      {"garbage.pem", "not a PEM private key"},
      {"missing.pem", "cannot be read"},
  };
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    try {
      PrivateKey::LoadPem(Folder.Root() / name);
      ADD_FAILURE() << "loaded";
    } catch (const KeyError& error) {
      EXPECT_THAT(error.what(), HasSubstr((Folder.Root() / name).string()));
      EXPECT_THAT(error.what(), HasSubstr(reason));
    }
  }
}

}  // namespace
