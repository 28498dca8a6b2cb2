#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace rebound_test {

// A forked child that plays another copy of the program, kept in step with this one by one-byte
// words over a pipe each way. The child runs `body` and ends with its result as exit status,
// without running this process's exit handlers. A child still running when this goes is killed.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int(ChildProcess&)>& body) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0) return;
        if (::pipe(toParent) != 0) {
            closeBoth(toChild);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            in_ = toChild[0];
            out_ = toParent[1];
            ::close(toChild[1]);
            ::close(toParent[0]);
            ::_exit(body(*this));
        }
        in_ = toParent[0];
        out_ = toChild[1];
        ::close(toChild[0]);
        ::close(toParent[1]);
        if (pid_ < 0) {
            ::close(in_);
            ::close(out_);
            in_ = out_ = -1;
        }
    }
    ~ChildProcess() {
        if (pid_ > 0) kill();
        if (in_ >= 0) ::close(in_);
        if (out_ >= 0) ::close(out_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }

    void tell(char word) const {
        if (out_ >= 0) (void)!::write(out_, &word, 1);
    }
    // True once the other side has said `word`; false when it said another, ended or was silent
    // for `seconds`.
    bool heard(char word, int seconds = 60) const {
        pollfd wait{in_, POLLIN, 0};
        char got = 0;
        return in_ >= 0 && ::poll(&wait, 1, seconds * 1000) == 1 && ::read(in_, &got, 1) == 1 &&
               got == word;
    }

    // The child's exit status once it has ended by itself, or -1 when it did not exit normally.
    int exitStatus() {
        int status = 0;
        const bool waited = pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        return waited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Ends the child as a crash would, giving it no chance to tidy up.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    static void closeBoth(int fds[2]) {
        ::close(fds[0]);
        ::close(fds[1]);
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
};

}  // namespace rebound_test
