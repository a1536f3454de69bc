/* The least a walk of an unchanged tree can cost: list every folder and
 * look at every file under DIR once (readdir and fstatat, one thread, no
 * database, no program start). Prints seconds and files; the catalogue's
 * unchanged walk is compared with it in catalog_vs_readlimit.sh.
 *
 *   stat_floor DIR
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static long files;

static void walk(int folder)
{
    DIR* d = fdopendir(folder);
    if (!d)
        return;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type == DT_DIR) {
            int sub = openat(folder, e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0)
                walk(sub);
        } else {
            struct stat st;
            if (fstatat(folder, e->d_name, &st, 0) == 0)
                ++files;
        }
    }
    closedir(d);
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: stat_floor DIR\n");
        return 2;
    }
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    walk(open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.3f %ld\n", (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) * 1e-9, files);
    return 0;
}
