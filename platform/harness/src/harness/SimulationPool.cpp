/*
 * Runs a list of games either in this process or across forked workers, and puts the records back
 * in task order. Workers draw task indices from one atomic counter in shared memory and send each
 * finished record, tagged with its index, down a pipe of their own. The parent polls the pipes,
 * reassembles the messages, and reaps the workers once every pipe has closed. The counter must be
 * mapped before the first fork and unmapped after the last worker is reaped.
 */
#include "harness/SimulationPool.h"

#include <poll.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <thread>
#include <type_traits>

#include "harness/RunOptions.h"

namespace harness {

namespace {

// What a worker sends for each game: the task's index and its record, as they lie in memory
// (the worker is a copy of this process, so the layout is the same).
struct Message {
    uint32_t index;
    GameRecord record;
};
// Records cross the pipe as raw bytes and are rebuilt with memcpy, so a member such as a
// std::string in GameRecord would arrive as a dangling pointer; this stops the build instead.
static_assert(std::is_trivially_copyable_v<Message>);

// A write may take only part of the data or be interrupted by a signal, so it loops until all is
// sent.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The index of the next task nobody has taken, shared by the parent and every worker it forks: a
// worker slowed down by other work on the machine then simply plays fewer games.
using TaskCounter = std::atomic<uint32_t>;
// An atomic that fell back on a lock would keep it in each process's own memory, where it excludes
// nobody else.
static_assert(TaskCounter::is_always_lock_free);

// The body of worker `worker`: takes tasks until none is left. Never returns.
[[noreturn]] void runWorker(const std::vector<GameTask>& tasks, unsigned worker, TaskCounter& next,
                            const PlayGame& play, int out) {
    int status = 0;
    // Each worker overshoots once before it stops: with 3 tasks and 2 workers the counter ends at
    // 5.
    for (std::size_t i = next.fetch_add(1); i < tasks.size(); i = next.fetch_add(1)) {
        Message message{static_cast<uint32_t>(i), GameRecord()};
        std::string error;
        if (!play(tasks[i], worker, message.record, error)) {
            // The error text lives in this process's copy of memory, so it is printed here; the
            // parent learns only the exit status.
            std::fprintf(stderr, "\nmelonade: --simulate: %s seed %ld: %s\n", gameModeName(tasks[i].mode),
                         tasks[i].seed, error.c_str());
            status = 1;
            break;
        }
        if (!writeAll(out, &message, sizeof message)) {
            status = 1;
            break;
        }
    }
    // Closing the last write end is what gives the parent its end of file.
    close(out);
    // _exit does not flush stdio buffers.
    std::fflush(nullptr);
    // The copy of the parent's state is not this process's to tear down.
    _exit(status);
}

// A worker that was never started keeps -1 in both fields, and the polling and reaping loops skip
// it.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes of a message not yet complete
};

}  // namespace

unsigned availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    // hardware_concurrency may return 0 when the count is unknown.
    return std::max(1u, std::thread::hardware_concurrency());
}

bool playGames(const std::vector<GameTask>& tasks, unsigned jobs, const PlayGame& play, const GameDone& done,
               std::vector<GameRecord>& records, std::string& error) {
    records.assign(tasks.size(), GameRecord());
    // No more workers than tasks: 8 jobs for 3 tasks become 3. An empty list gives 0 jobs, takes
    // the branch below and succeeds at once.
    jobs = static_cast<unsigned>(std::min<std::size_t>(std::max(jobs, 1u), tasks.size()));
    if (jobs <= 1) {
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (!play(tasks[i], 0, records[i], error)) {
                error = std::string(gameModeName(tasks[i].mode)) + " seed " + std::to_string(tasks[i].seed) + ": " +
                        error;
                return false;
            }
            done(tasks[i], i + 1);
        }
        return true;
    }

    // A shared mapping stays common to parent and children after fork; an ordinary variable would
    // be copied, and every worker would play every task.
    void* shared = mmap(nullptr, sizeof(TaskCounter), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        error = std::string("cannot share memory with the workers: ") + std::strerror(errno);
        return false;
    }
    TaskCounter* next = new (shared) TaskCounter(0);

    std::fflush(nullptr);  // nothing buffered is written twice by the copies
    std::vector<Worker> workers(jobs);
    for (unsigned w = 0; w < jobs; ++w) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            error = std::string("cannot create a pipe: ") + std::strerror(errno);
            // Workers already started are still drained and reaped below; the error set here makes
            // the result false.
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            // The child inherits the parent's read ends of the earlier workers' pipes and has no
            // use for them.
            for (unsigned other = 0; other < w; ++other) {
                close(workers[other].fd);
            }
            runWorker(tasks, w, *next, play, pipeEnds[1]);
        }
        // Closed before the next fork, so no later worker inherits this write end; a spare copy
        // would delay the end of file until that worker exited too.
        close(pipeEnds[1]);
        if (pid < 0) {
            close(pipeEnds[0]);
            error = std::string("cannot start a worker process: ") + std::strerror(errno);
            break;
        }
        workers[w].pid = pid;
        workers[w].fd = pipeEnds[0];
    }

    std::vector<bool> received(tasks.size(), false);
    std::size_t count = 0;
    std::vector<pollfd> open;
    for (const Worker& worker : workers) {
        if (worker.fd >= 0) open.push_back({worker.fd, POLLIN, 0});
    }
    while (!open.empty()) {
        if (poll(open.data(), open.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t p = 0; p < open.size();) {
            if (open[p].revents == 0) {
                ++p;
                continue;
            }
            // Entries leave `open` as pipes close, so its positions do not match `workers`; the
            // descriptor links the two.
            Worker* worker = nullptr;
            for (Worker& w : workers) {
                if (w.fd == open[p].fd) worker = &w;
            }
            char buffer[4096];
            const ssize_t n = read(open[p].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                close(open[p].fd);
                // The next entry slides into position p, so p is not advanced.
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(p));
                continue;
            }
            worker->pending.append(buffer, static_cast<std::size_t>(n));
            // One read may hold several messages, or end in the middle of one; the remainder waits
            // in `pending` for the next read.
            while (worker->pending.size() >= sizeof(Message)) {
                Message message;
                std::memcpy(&message, worker->pending.data(), sizeof message);
                worker->pending.erase(0, sizeof message);
                if (message.index < tasks.size() && !received[message.index]) {
                    records[message.index] = message.record;
                    received[message.index] = true;
                    done(tasks[message.index], ++count);
                }
            }
            open[p].revents = 0;
            ++p;
        }
    }

    bool workersOk = true;
    for (const Worker& worker : workers) {
        // A pid of -1 would make waitpid wait for any child.
        if (worker.pid <= 0) continue;
        int status = 0;
        while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A worker killed by a signal has no exit status, so WIFEXITED is tested first.
        workersOk = workersOk && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    next->~TaskCounter();
    munmap(shared, sizeof(TaskCounter));
    // An earlier, more specific error is kept. The count also catches records that never arrived
    // although every worker exited with 0.
    if (error.empty() && (!workersOk || count != tasks.size())) {
        error = "a worker process failed after " + std::to_string(count) + " of " + std::to_string(tasks.size()) +
                " games";
    }
    return error.empty();
}

}  // namespace harness
