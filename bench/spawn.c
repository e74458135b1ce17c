/* Runs one program once and measures it:
 *
 *     bench_spawn STACK FEEDER INPUT PROGRAM [ARGUMENT...]
 *
 * PROGRAM (looked up in PATH) gets INPUT as its standard input and
 * /dev/null as its standard output and error; with STACK other than 0 its
 * stack limit is raised to STACK bytes.  FEEDER is "file" (INPUT is opened
 * as standard input) or "pipe:CPU", "socket:CPU" or "tcp:CPU": a feeder
 * process copies INPUT into a pipe, a Unix stream socket or a TCP
 * connection over the loopback that is the program's standard input, on
 * CPU when CPU is 0 or more, else on the CPU the program runs on.  The benchmark keeps both on one
 * CPU: a feeder on another CPU makes the run as slow as the feeder and
 * hides the reader's own cost.
 * Prints one line: nanoseconds from the start to the end of the wait, the
 * exit status (minus the signal when one ended it) and the child's peak
 * resident size in KiB.
 *
 * The benchmark starts every run through this small program rather than
 * from its own large process, because a child's peak resident size counts
 * the memory of whatever it was forked from. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

/* Raises the soft stack limit, which the child inherits, up to Size. */
static void Raise_Stack(rlim_t size) {
    struct rlimit limit;
    if (size == 0 || getrlimit(RLIMIT_STACK, &limit) != 0) return;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur >= size) return;
    if (limit.rlim_max != RLIM_INFINITY && size > limit.rlim_max) size = limit.rlim_max;
    limit.rlim_cur = size;
    setrlimit(RLIMIT_STACK, &limit);
}

static double Now(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec * 1e9 + (double)now.tv_nsec;
}

/* The feeder's body: Path into Out in blocks of the pipe's size, moved by
 * splice into a pipe and sendfile into a socket where the system can (no
 * copy: the feeder's own cost stays small beside the reader's), else read
 * and written; a reader that ends early (the exit word) ends the copy. */
static void Feed(const char *path, int out, int cpu) {
    static char block[1 << 16];
    ssize_t got;
    int in = open(path, O_RDONLY);
    if (cpu >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    signal(SIGPIPE, SIG_IGN);
    if (in < 0) _exit(2);
    while ((got = splice(in, NULL, out, NULL, sizeof block, SPLICE_F_MORE)) > 0) {}
    if (got == 0) _exit(0);
    while ((got = sendfile(out, in, NULL, sizeof block)) > 0) {}
    if (got == 0) _exit(0);
    while ((got = read(in, block, sizeof block)) > 0) {
        for (ssize_t done = 0; done < got;) {
            ssize_t put = write(out, block + done, (size_t)(got - done));
            if (put <= 0) _exit(0);
            done += put;
        }
    }
    _exit(0);
}

/* Two connected ends of a TCP connection over the loopback. */
static int Tcp_Pair(int ends[2]) {
    struct sockaddr_in address;
    socklen_t length = sizeof address;
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (listener < 0 || bind(listener, (struct sockaddr *)&address, sizeof address) != 0 ||
        listen(listener, 1) != 0 ||
        getsockname(listener, (struct sockaddr *)&address, &length) != 0)
        return -1;
    ends[1] = socket(AF_INET, SOCK_STREAM, 0);
    if (ends[1] < 0 || connect(ends[1], (struct sockaddr *)&address, sizeof address) != 0)
        return -1;
    ends[0] = accept(listener, NULL, NULL);
    close(listener);
    return ends[0] < 0 ? -1 : 0;
}

/* The two ends that Kind names, reader first. */
static int Channel(const char *kind, int ends[2]) {
    if (strncmp(kind, "socket:", 7) == 0) return socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    if (strncmp(kind, "tcp:", 4) == 0) return Tcp_Pair(ends);
    return pipe(ends);
}

/* Starts the feeder and answers the reader's end of its channel, or -1. */
static int Start_Feeder(const char *kind, const char *path, int cpu) {
    int ends[2];
    pid_t feeder;
    if (Channel(kind, ends) != 0) return -1;
    feeder = fork();
    if (feeder < 0) return -1;
    if (feeder == 0) {
        close(ends[0]);
        Feed(path, ends[1], cpu);
    }
    close(ends[1]);
    return ends[0];
}

int main(int argc, char **argv) {
    posix_spawn_file_actions_t actions;
    struct rusage usage;
    int wait_status, status, piped, feed = -1;
    pid_t child;
    double begin;
    if (argc < 5) {
        fputs("usage: bench_spawn STACK file|pipe:CPU|socket:CPU|tcp:CPU INPUT PROGRAM"
              " [ARGUMENT...]\n", stderr);
        return 2;
    }
    Raise_Stack((rlim_t)strtoull(argv[1], NULL, 10));
    piped = strcmp(argv[2], "file") != 0;
    if (piped && strchr(argv[2], ':') == NULL) {
        fprintf(stderr, "bench_spawn: no such feeder: %s\n", argv[2]);
        return 2;
    }
    posix_spawn_file_actions_init(&actions);
    begin = Now();
    if (piped) {
        feed = Start_Feeder(argv[2], argv[3], atoi(strchr(argv[2], ':') + 1));
        if (feed < 0) return 2;
        posix_spawn_file_actions_adddup2(&actions, feed, 0);
        posix_spawn_file_actions_addclose(&actions, feed);
    } else {
        posix_spawn_file_actions_addopen(&actions, 0, argv[3], O_RDONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawnp(&child, argv[4], &actions, NULL, argv + 4, environ) != 0) {
        perror(argv[4]);
        return 2;
    }
    if (feed >= 0) close(feed);
    if (wait4(child, &wait_status, 0, &usage) != child) return 2;
    status = WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
    printf("%.0f %d %ld\n", Now() - begin, status, usage.ru_maxrss);
    if (piped) wait(NULL); /* the feeder */
    return 0;
}
