#include "platform/posix/posix_files.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace posix {

namespace fs = std::filesystem;

fs::path PosixFiles::hostPath(const Text& path) const
{
    fs::path host = root_;
    std::size_t start = 0;
    if (path.size() >= 2 && path[1] == ':') {
        host /= Text(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
        start = 2;
    }
    Text part;
    for (std::size_t i = start; i <= path.size(); ++i) {
        const bool end = i == path.size();
        if (!end && static_cast<unsigned char>(path[i]) >= 0x80 && i + 1 < path.size()) {
            part += path[i];
            part += path[++i];  // a GBK trail byte can be 0x5C and still belongs to the name
        } else if (end || path[i] == '\\') {
            if (!part.empty()) host /= part;
            part.clear();
        } else {
            part += path[i];
        }
    }
    return host;
}

bool PosixFiles::exists(const Text& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(hostPath(path), error));
}

Bytes PosixFiles::readFile(const Text& path)
{
    std::ifstream in(hostPath(path), std::ios::binary);
    if (!in) return {};
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() ? Bytes{} : bytes;
}

bool PosixFiles::writeFile(const Text& path, const Bytes& bytes)
{
    std::ofstream out(hostPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool PosixFiles::deleteFile(const Text& path)
{
    const fs::path host = hostPath(path);
    std::error_code error;
    return !fs::is_directory(fs::symlink_status(host, error)) && fs::remove(host, error);
}

bool PosixFiles::deleteTree(const Text& path)
{
    const fs::path host = hostPath(path);
    std::error_code error;
    // Where the file system honours it (Windows), a read-only file would stop the removal.
    if (fs::is_directory(fs::symlink_status(host, error))) {
        for (auto it = fs::recursive_directory_iterator(host, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, error);
        }
    }
    error.clear();
    return fs::remove_all(host, error) > 0 && !error;
}

}  // namespace posix
