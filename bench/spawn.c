/* Runs one program once and measures it:
 *
 *     bench_spawn STACK INPUT PROGRAM [ARGUMENT...]
 *
 * PROGRAM (looked up in PATH) gets INPUT as its standard input and
 * /dev/null as its standard output and error; with STACK other than 0 its
 * stack limit is raised to STACK bytes.  Prints one line: nanoseconds from
 * the start to the end of the wait, the exit status (minus the signal when
 * one ended it) and the child's peak resident size in KiB.
 *
 * The benchmark starts every run through this small program rather than
 * from its own large process, because a child's peak resident size counts
 * the memory of whatever it was forked from. */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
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

int main(int argc, char **argv) {
    posix_spawn_file_actions_t actions;
    struct rusage usage;
    int wait_status, status;
    pid_t child;
    double begin;
    if (argc < 4) {
        fputs("usage: bench_spawn STACK INPUT PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    Raise_Stack((rlim_t)strtoull(argv[1], NULL, 10));
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, argv[2], O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    begin = Now();
    if (posix_spawnp(&child, argv[3], &actions, NULL, argv + 3, environ) != 0) {
        perror(argv[3]);
        return 2;
    }
    if (wait4(child, &wait_status, 0, &usage) != child) return 2;
    status = WIFSIGNALED(wait_status) ? -WTERMSIG(wait_status) : WEXITSTATUS(wait_status);
    printf("%.0f %d %ld\n", Now() - begin, status, usage.ru_maxrss);
    return 0;
}
