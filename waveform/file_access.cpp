#include "waveform/file_access.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// A file descriptor closed with its scope.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd(fd) {}
    ~descriptor() {
        if (fd >= 0) ::close(fd);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd; }
    // Closes now, for a close whose failure counts.
    bool close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

std::string error_text(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

bool failed(std::string& why, int error) {
    why = error_text(error);
    return false;
}

bool failed(std::string& why, const char* reason) {
    why = reason;
    return false;
}

std::string directory_of(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The kernel's rule for protected symbolic links, applied here because the rename over a
// link's target never lets the kernel see the follow: a link in a sticky directory that every
// user may write is followed only if it is the follower's or the directory owner's, so that
// nobody can steer another user's write through a link planted in /tmp.
bool may_follow(const std::string& link, const struct stat& link_status, std::string& why) {
    struct stat directory {};
    if (stat(directory_of(link).c_str(), &directory) != 0) return failed(why, errno);
    const bool shared_sticky = (directory.st_mode & S_ISVTX) && (directory.st_mode & S_IWOTH);
    if (!shared_sticky || link_status.st_uid == geteuid() || link_status.st_uid == directory.st_uid) return true;
    return failed(why, ("the symbolic link " + link +
                        " belongs to another user in a sticky directory open to all, so it is not followed")
                           .c_str());
}

// The file that `name` stands for once every symbolic link on the way is followed.
bool resolve_links(const std::string& name, std::string& target, std::string& why) {
    std::string path = name;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        if (hops == 40) return failed(why, ELOOP);
        if (!may_follow(path, st, why)) return false;
        char link[PATH_MAX];
        const ssize_t length = readlink(path.c_str(), link, sizeof link);
        if (length < 0) return failed(why, errno);
        const std::string to(link, static_cast<std::size_t>(length));
        path = to[0] == '/' ? to : directory_of(path) + "/" + to;
    }
    target = path;
    return true;
}

// Whether two paths name the same directory.
bool same_directory(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The file `name` stands for, if following its links keeps to the directory `name` is in.
bool resolve_links_here(const std::string& name, std::string& target, std::string& why) {
    if (!resolve_links(name, target, why)) return false;
    if (target != name && !same_directory(directory_of(name), directory_of(target)))
        return failed(why, "a symbolic link out of its directory is not followed");
    return true;
}

bool write_all(int fd, std::span<const unsigned char> bytes, std::string& why) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(why, errno);
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The new file beside the target: the target's dotted name, which the file requester never
// lists, and a tail that nobody can guess in advance. A long name is cut so that the whole
// stays within the longest name a directory takes.
const char* const temporary_mark = ".pulsora-";
constexpr std::size_t random_tail = 6;

std::string temporary_prefix(const std::string& target) {
    const std::size_t room = NAME_MAX - 1 - std::strlen(temporary_mark) - random_tail;
    return "." + base_of(target).substr(0, room) + temporary_mark;
}

// While it is written, a new file has the mode write-only-for-its-owner, which no finished
// file of ours has, and its writer holds a lock on it. One so marked that nobody holds is what
// a run killed while writing left behind.
constexpr mode_t writing_mode = S_IWUSR;

bool left_by_a_killed_writer(const std::string& path) {
    struct stat named {}, opened {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_uid != geteuid() ||
        (named.st_mode & 07777) != writing_mode)
        return false;
    const descriptor file(open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0 || flock(file.get(), LOCK_EX | LOCK_NB) != 0) return false;
    // Taken by a writer that has not marked it yet, or replaced since the look at its name.
    return fstat(file.get(), &opened) == 0 && (opened.st_mode & 07777) == writing_mode &&
           opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
}

// Removes the new files that runs killed while writing left beside the target, and nothing
// else: not a file being written by another run, nor a user's file that merely has such a name.
void remove_left_over_temporaries(const std::string& directory, const std::string& prefix) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + random_tail && name.starts_with(prefix) &&
            std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                        [](unsigned char c) { return std::isalnum(c); }) &&
            left_by_a_killed_writer(it->path().string()))
            ::unlink(it->path().c_str());
    }
}

// The new file being written, removed by a signal that ends the run before it is renamed.
char temporary_being_written[PATH_MAX];
constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

void remove_temporary_and_die(int signal) {
    if (temporary_being_written[0]) ::unlink(temporary_being_written);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// For its lifetime, the signals that would end the run as they are by default remove the new
// file first; a program that handles them itself keeps them.
class removed_if_killed {
public:
    explicit removed_if_killed(const std::string& temporary) {
        set_name(temporary.size() < sizeof temporary_being_written ? temporary.c_str() : "");
        struct sigaction removing {};
        removing.sa_handler = remove_temporary_and_die;
        sigemptyset(&removing.sa_mask);
        for (std::size_t k = 0; k < std::size(ending_signals); ++k) {
            struct sigaction& before = previous[k];
            installed[k] = sigaction(ending_signals[k], nullptr, &before) == 0 && before.sa_handler == SIG_DFL &&
                           !(before.sa_flags & SA_SIGINFO) && sigaction(ending_signals[k], &removing, nullptr) == 0;
        }
    }
    ~removed_if_killed() {
        for (std::size_t k = 0; k < std::size(ending_signals); ++k)
            if (installed[k]) sigaction(ending_signals[k], &previous[k], nullptr);
        set_name("");
    }
    removed_if_killed(const removed_if_killed&) = delete;
    removed_if_killed& operator=(const removed_if_killed&) = delete;

private:
    // With the signals held off, so that a handler never sees half a name.
    static void set_name(const char* name) {
        sigset_t all, before;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &before);
        std::strcpy(temporary_being_written, name);
        sigprocmask(SIG_SETMASK, &before, nullptr);
    }
    struct sigaction previous[std::size(ending_signals)] {};
    bool installed[std::size(ending_signals)] {};
};

enum class outcome { done, failed, not_here };

// Writes the bytes into a new file beside `target` and renames it over the target. `not_here`
// when the directory takes no new file or the new file cannot have the old one's owner.
outcome write_beside(const std::string& target, const struct stat* old, std::span<const unsigned char> bytes,
                     std::string& why) {
    const std::string directory = directory_of(target);
    const std::string prefix = temporary_prefix(target);
    remove_left_over_temporaries(directory, prefix);
    std::string temporary = directory + "/" + prefix + std::string(random_tail, 'X');
    // Created exclusively, so never through a link planted under its name.
    descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == EACCES || errno == EPERM || errno == EROFS) {
            why = error_text(errno);
            return outcome::not_here;
        }
        failed(why, errno);
        return outcome::failed;
    }
    const removed_if_killed removal(temporary);
    const auto give_up = [&](outcome result) {
        ::unlink(temporary.c_str());
        return result;
    };
    // Locked before it is marked, so that no other run ever takes it for one left behind.
    if (flock(file.get(), LOCK_EX) != 0 || fchmod(file.get(), writing_mode) != 0) {
        failed(why, errno);
        return give_up(outcome::failed);
    }
    struct stat made {};
    const mode_t mask = umask(0);
    umask(mask);
    if (old && fstat(file.get(), &made) == 0 && (made.st_uid != old->st_uid || made.st_gid != old->st_gid) &&
        fchown(file.get(), old->st_uid, old->st_gid) != 0)
        return give_up(outcome::not_here);
    if (!write_all(file.get(), bytes, why)) return give_up(outcome::failed);
    if (fsync(file.get()) != 0) {
        failed(why, errno);
        return give_up(outcome::failed);
    }
    // The final mode last, after the change of owner that would clear its set-ID bits.
    if (fchmod(file.get(), old ? old->st_mode & 07777 : 0666 & ~mask) != 0) return give_up(outcome::not_here);
    if (!file.close()) {
        failed(why, errno);
        return give_up(outcome::failed);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        failed(why, errno);
        return give_up(outcome::failed);
    }
    // The rename is done; a directory that cannot be synced does not undo it.
    const descriptor dir(open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) fsync(dir.get());
    return outcome::done;
}

// Overwrites the old file through `fd` once the space for the new bytes is reserved, so that a
// full disk or a size limit stops the write before any old byte is lost.
bool write_in_place(int fd, std::span<const unsigned char> bytes, std::string& why) {
    if (!bytes.empty()) {
        const int reserved = posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return failed(why, reserved);
    }
    if (!write_all(fd, bytes, why)) return false;
    if (ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || fsync(fd) != 0) return failed(why, errno);
    return true;
}

}  // namespace

file_contents read_regular_file(const std::string& name, std::size_t limit) {
    file_contents result;
    // Without blocking: opening a FIFO would otherwise wait for a writer.
    const descriptor file(open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || fstat(file.get(), &st) != 0) {
        result.problem = error_text(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.problem = "not a regular file";
        return result;
    }
    result.bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(file.get(), result.bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.bytes.clear();
            result.problem = error_text(errno);
            return result;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    result.bytes.resize(got);
    return result;
}

namespace {

// replace_file once the links are followed: `target` is the file itself, or the name to create.
bool replace_resolved(const std::string& target, std::span<const unsigned char> bytes, std::string& why) {
    struct stat old {};
    const bool exists = lstat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return failed(why, errno);
    if (exists && !S_ISREG(old.st_mode)) return failed(why, "not a regular file");
    // Whether the user may write the old file is what counts, so it is opened for writing.
    const int writing = O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    const descriptor old_file(exists ? open(target.c_str(), writing) : -1);
    if (exists && old_file.get() < 0) return failed(why, errno);
    if (exists && (fstat(old_file.get(), &old) != 0 || !S_ISREG(old.st_mode))) return failed(why, "not a regular file");
    if (!exists || old.st_nlink == 1) {
        switch (write_beside(target, exists ? &old : nullptr, bytes, why)) {
        case outcome::done: return true;
        case outcome::failed: return false;
        case outcome::not_here: break;
        }
        if (!exists) return false;
    }
    return write_in_place(old_file.get(), bytes, why);
}

}  // namespace

bool replace_file(const std::string& name, std::span<const unsigned char> bytes, std::string& why) {
    std::string target;
    return resolve_links(name, target, why) && replace_resolved(target, bytes, why);
}

file_contents read_file_here(const std::string& name, std::size_t limit) {
    std::string target, why;
    if (!resolve_links_here(name, target, why)) return {{}, why};
    return read_regular_file(target, limit);
}

bool replace_file_here(const std::string& name, std::span<const unsigned char> bytes, std::string& why) {
    std::string target;
    return resolve_links_here(name, target, why) && replace_resolved(target, bytes, why);
}
