/* Injected into the program (LD_PRELOAD) to make one folder behave as full or read-only while a switch file exists. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

/* BRINDLE_FAULT_DIR: the folder; BRINDLE_FAULT_SWITCH: faults are on while this file exists;
   BRINDLE_FAULT_KIND: "full" (writes into the folder stop with ENOSPC after a few bytes) or "readonly"
   (files cannot be created, opened for writing or renamed there: EROFS). */

#define MAX_FD 4096
static char inFolder[MAX_FD];

static int FaultOn(void) {
    const char* sw = getenv("BRINDLE_FAULT_SWITCH");
    struct stat st;
    return sw && stat(sw, &st) == 0;
}

static int UnderFolder(const char* path) {
    const char* dir = getenv("BRINDLE_FAULT_DIR");
    if (!dir || !path) return 0;
    size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == '\0');
}

static int ReadOnly(void) {
    const char* kind = getenv("BRINDLE_FAULT_KIND");
    return kind && strcmp(kind, "readonly") == 0;
}

static int OpenCommon(int fd, const char* path) {
    if (fd >= 0 && fd < MAX_FD) inFolder[fd] = (char)UnderFolder(path);
    return fd;
}

static int Refused(const char* path, int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT)) && ReadOnly() && UnderFolder(path) && FaultOn();
}

int open(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    if (Refused(path, flags)) {
        errno = EROFS;
        return -1;
    }
    return OpenCommon(real(path, flags, mode), path);
}

int open64(const char* path, int flags, ...) {
    static int (*real)(const char*, int, ...);
    if (!real) real = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open64");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list ap;
        va_start(ap, flags);
        mode = (mode_t)va_arg(ap, int);
        va_end(ap);
    }
    if (Refused(path, flags)) {
        errno = EROFS;
        return -1;
    }
    return OpenCommon(real(path, flags, mode), path);
}

ssize_t write(int fd, const void* buf, size_t count) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t (*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    if (fd >= 0 && fd < MAX_FD && inFolder[fd] && !ReadOnly() && FaultOn()) {
        /* A full disk takes a little and then refuses the rest. */
        if (count > 16) {
            ssize_t n = real(fd, buf, 16);
            if (n > 0) return n;
        }
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, count);
}

int rename(const char* from, const char* to) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    if (ReadOnly() && (UnderFolder(from) || UnderFolder(to)) && FaultOn()) {
        errno = EROFS;
        return -1;
    }
    return real(from, to);
}

int close(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
    if (fd >= 0 && fd < MAX_FD) inFolder[fd] = 0;
    return real(fd);
}

/* Atomic writes make their temporary file with mkostemp, which opens inside the C library where the open wrappers
   above never see it. */
int mkostemp(char* tmpl, int flags) {
    static int (*real)(char*, int);
    if (!real) real = (int (*)(char*, int))dlsym(RTLD_NEXT, "mkostemp");
    if (Refused(tmpl, O_CREAT)) {
        errno = EROFS;
        return -1;
    }
    return OpenCommon(real(tmpl, flags), tmpl);
}

int mkstemp(char* tmpl) { return mkostemp(tmpl, 0); }
