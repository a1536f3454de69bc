/* The least a walk of an unchanged tree can cost: list every folder and
 * look at every file under DIR once (readdir and fstatat, no database, no
 * program start), on THREADS threads (default 1) that share out the
 * folders as the catalogue's walk does. Prints seconds and files; the
 * catalogue's unchanged walk is compared with it in catalog_vs_readlimit.sh.
 *
 *   stat_floor DIR [THREADS]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* Folders listed but not yet walked, as open descriptors. */
static int* queue;
static size_t queued, queueCapacity;
static int busy;          /* threads walking a folder now */
static long files;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t changed = PTHREAD_COND_INITIALIZER;

static void push(int folder)
{
    pthread_mutex_lock(&lock);
    if (queued == queueCapacity) {
        queueCapacity = queueCapacity ? 2 * queueCapacity : 1024;
        queue = realloc(queue, queueCapacity * sizeof *queue);
    }
    queue[queued++] = folder;
    pthread_cond_signal(&changed);
    pthread_mutex_unlock(&lock);
}

static void walkOne(int folder)
{
    DIR* d = fdopendir(folder);
    if (!d)
        return;
    long seen = 0;
    struct dirent* e;
    while ((e = readdir(d))) {
        if (e->d_name[0] == '.')
            continue;
        if (e->d_type == DT_DIR) {
            int sub = openat(folder, e->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0)
                push(sub);
        } else {
            struct stat st;
            if (fstatat(folder, e->d_name, &st, 0) == 0)
                ++seen;
        }
    }
    closedir(d);
    pthread_mutex_lock(&lock);
    files += seen;
    pthread_mutex_unlock(&lock);
}

static void* worker(void* unused)
{
    (void)unused;
    pthread_mutex_lock(&lock);
    for (;;) {
        while (queued == 0 && busy > 0)
            pthread_cond_wait(&changed, &lock);
        if (queued == 0)
            break;   /* nothing left and nobody walking: done */
        int folder = queue[--queued];
        ++busy;
        pthread_mutex_unlock(&lock);
        walkOne(folder);
        pthread_mutex_lock(&lock);
        --busy;
        pthread_cond_broadcast(&changed);
    }
    pthread_mutex_unlock(&lock);
    return NULL;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: stat_floor DIR [THREADS]\n");
        return 2;
    }
    int threads = argc == 3 ? atoi(argv[2]) : 1;
    if (threads < 1 || threads > 64)
        threads = 1;
    struct timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    push(open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    pthread_t ids[64];
    for (int i = 0; i < threads; ++i)
        pthread_create(&ids[i], NULL, worker, NULL);
    for (int i = 0; i < threads; ++i)
        pthread_join(ids[i], NULL);
    clock_gettime(CLOCK_MONOTONIC, &b);
    printf("%.3f %ld\n", (double)(b.tv_sec - a.tv_sec) + (double)(b.tv_nsec - a.tv_nsec) * 1e-9, files);
    return 0;
}
