// The attacker of the stress tests: swaps two entries of a folder with
// renameat2(RENAME_EXCHANGE) as fast as it can, for a number of seconds.
//
// usage: stress_swap SECONDS PATH-A PATH-B
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_EXCHANGE
#define RENAME_EXCHANGE (1 << 1)
#endif

int main(int argc, char *argv[])
{
    if (argc != 4)
    {
        fprintf(stderr, "usage: stress_swap SECONDS PATH-A PATH-B\n");
        return 2;
    }
    double dSeconds = atof(argv[1]);
    struct timespec tsStart, tsNow;
    clock_gettime(CLOCK_MONOTONIC, &tsStart);
    unsigned long cSwaps = 0;
    for (;;)
    {
        for (int i = 0; i < 256; ++i)
            if (syscall(SYS_renameat2, AT_FDCWD, argv[2], AT_FDCWD, argv[3], RENAME_EXCHANGE) == 0)
                ++cSwaps;
        clock_gettime(CLOCK_MONOTONIC, &tsNow);
        if ((tsNow.tv_sec - tsStart.tv_sec) + (tsNow.tv_nsec - tsStart.tv_nsec) / 1e9 >= dSeconds)
            break;
    }
    printf("%lu\n", cSwaps);
    return cSwaps ? 0 : 1;
}
