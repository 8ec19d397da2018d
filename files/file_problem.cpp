/*
 * Checks a path with stat and access before a load or save and names the first problem found, so a
 * failure message can be specific. The access checks use the process's real user and group ids.
 */
#include "files/file_problem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vnt {
namespace {

file_problem from_errno(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return file_problem::no_permission;
    case EISDIR: return file_problem::directory;
    // Any other error, ENOENT or ENOTDIR among them, is reported as missing.
    default: return file_problem::missing;
    }
}

}  // namespace

file_problem image_source_problem(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return from_errno(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        return file_problem::directory;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        return file_problem::no_permission;
    }
    // Devices and pipes report no size; their reader finds out.
    return S_ISREG(info.st_mode) && info.st_size == 0 ? file_problem::empty : file_problem::none;
}

file_problem save_target_problem(const std::filesystem::path& path)
{
    struct stat info {};
    std::filesystem::path file = path;
    if (::stat(path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return file_problem::directory;
        }
        if (!S_ISREG(info.st_mode)) {
            return file_problem::not_regular;
        }
        std::error_code ec;
        // stat follows symbolic links, and canonical does too, so the folder checked is that of
        // the file the link names; if canonical fails, the path is used as given.
        file = std::filesystem::canonical(path, ec);
        if (ec) {
            file = path;
        }
    }
    // A bare name lives in the current folder: "image.bin" checks ".".
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return file_problem::no_folder;
    }
    // The new content goes into a temporary file beside the old one.
    return ::access(folder.c_str(), W_OK | X_OK) != 0 ? file_problem::no_permission : file_problem::none;
}

}  // namespace vnt
