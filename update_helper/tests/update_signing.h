// A throw-away Ed25519 key pair for tests of the software update: writes the
// public half as the PEM file the program reads and signs files as our
// release signing does.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vnt::testing {

class update_signing_key {
public:
    update_signing_key() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}

    void write_public_key(const std::filesystem::path& file) const
    {
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(file.c_str(), "wb"), std::fclose);
        PEM_write_PUBKEY(out.get(), key_.get());
    }

    std::string sign(const std::string& message) const
    {
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        std::size_t size = 64;
        std::string signature(size, '\0');
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size());
        return signature;
    }

    // Writes `package` and its detached signature beside it.
    void write_signed(const std::filesystem::path& package, const std::string& contents) const
    {
        std::ofstream(package, std::ios::binary) << contents;
        std::ofstream(package.string() + ".sig", std::ios::binary) << sign(contents);
    }

private:
    std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> key_;
};

// The start of a Debian package followed by `body`.
inline std::string fake_deb(const std::string& body)
{
    return "!<arch>\ndebian-binary   1700000000  0     0     100644  4         `\n2.0\n" + body;
}

}  // namespace vnt::testing
