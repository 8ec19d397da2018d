/*
 * Decides whether a downloaded package may be installed. package_problem loads the PEM public key,
 * reads the detached signature and maps the package into memory. It then verifies the Ed25519
 * signature over all of the package's bytes, and only after that looks for the Debian archive
 * magic. Each step returns a reason at its first failure, and an empty string means every check
 * passed. The unique_ptr deleters and mapped_file release the OpenSSL objects and the mapping on
 * every return path.
 */
#include "update_helper/package_check.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <span>
#include <string_view>

namespace vnt {
namespace {

// Every Debian package is an ar archive whose first member is debian-binary.
constexpr std::string_view deb_magic = "!<arch>\ndebian-binary";

struct pkey_free {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct md_ctx_free {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Returns null when the file cannot be opened, holds no PEM public key, or holds a key of a type
// other than Ed25519, so the caller needs only one test.
std::unique_ptr<EVP_PKEY, pkey_free> read_public_key(const std::filesystem::path& file)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) {
        return nullptr;
    }
    std::unique_ptr<EVP_PKEY, pkey_free> key(PEM_read_PUBKEY(in.get(), nullptr, nullptr, nullptr));
    if (key && EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        return nullptr;
    }
    return key;
}

std::string read_small_file(const std::filesystem::path& file, std::size_t limit)
{
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit is asked for, so a file longer than the limit reads back as
    // limit + 1 bytes. With a limit of 64, a 65-byte signature gives size 65 and fails the size
    // test in package_problem, just as a 63-byte one does. A missing file gives zero bytes.
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The file's bytes, mapped rather than read: Ed25519 verifies the whole
// message at once and a package may be large.
class mapped_file {
public:
    explicit mapped_file(const std::filesystem::path& file)
    {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        struct stat info {};
        // An empty or unstatable file leaves bytes_ empty, and package_problem reports that as
        // unreadable; a mapping of length zero is never tried.
        if (::fstat(fd, &info) == 0 && info.st_size > 0) {
            void* at = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (at != MAP_FAILED) {
                bytes_ = {static_cast<const unsigned char*>(at), static_cast<std::size_t>(info.st_size)};
            }
        }
        ::close(fd);
    }
    ~mapped_file()
    {
        // Only a successful mapping leaves bytes_ non-empty, so this is the test for whether there
        // is anything to unmap.
        if (!bytes_.empty()) {
            ::munmap(const_cast<unsigned char*>(bytes_.data()), bytes_.size());
        }
    }
    mapped_file(const mapped_file&) = delete;
    mapped_file& operator=(const mapped_file&) = delete;

    std::span<const unsigned char> bytes() const { return bytes_; }

private:
    std::span<const unsigned char> bytes_;
};

bool signature_verifies(EVP_PKEY* key, std::string_view signature, std::span<const unsigned char> message)
{
    std::unique_ptr<EVP_MD_CTX, md_ctx_free> context(EVP_MD_CTX_new());
    // Ed25519 takes no digest, hence the null digest type, and it is verified in one call over the
    // whole message rather than through update calls.
    return context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key) == 1 &&
           EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                            message.data(), message.size()) == 1;
}

}  // namespace

std::string package_problem(const std::filesystem::path& package, const std::filesystem::path& signature,
                            const std::filesystem::path& public_key)
{
    const auto key = read_public_key(public_key);
    if (!key) {
        return "cannot read the Ed25519 public key " + public_key.string();
    }
    const std::string signature_bytes = read_small_file(signature, signature_size);
    if (signature_bytes.size() != signature_size) {
        return "the signature is not 64 bytes long";
    }
    const mapped_file contents(package);
    const auto bytes = contents.bytes();
    if (bytes.empty()) {
        return "cannot read the package " + package.string();
    }
    // The signature is checked before anything in the package's contents is looked at.
    if (!signature_verifies(key.get(), signature_bytes, bytes)) {
        return "the signature does not match the package";
    }
    if (!std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).starts_with(deb_magic)) {
        return "the file is not a Debian package";
    }
    return {};
}

}  // namespace vnt
