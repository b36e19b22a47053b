/* Counts the program's GL draws for tools/measure_frame.sh (MEASURE_DRAWS=1): preloaded into the
 * program, it passes glDrawArrays and glDrawElements on and keeps their running count as a decimal
 * number in the file named by GL_DRAW_COUNT_FILE, which the frame probe reads at the start and the
 * end of its measure. A measuring aid, not part of the program. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;

enum { kWidth = 20 };
static char* s_text;
static unsigned long long s_count;

static void Count(void)
{
    if (!s_text) {
        const char* path = getenv("GL_DRAW_COUNT_FILE");
        int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
        if (fd < 0 || ftruncate(fd, kWidth + 1) != 0)
            return;
        void* p = mmap(NULL, kWidth + 1, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (p == MAP_FAILED)
            return;
        s_text = p;
    }
    ++s_count;
    snprintf(s_text, kWidth + 1, "%*llu", kWidth, s_count);
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    static void (*next)(GLenum, GLint, GLsizei);
    if (!next)
        next = (void (*)(GLenum, GLint, GLsizei))dlsym(RTLD_NEXT, "glDrawArrays");
    Count();
    next(mode, first, count);
}

void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    static void (*next)(GLenum, GLsizei, GLenum, const void*);
    if (!next)
        next = (void (*)(GLenum, GLsizei, GLenum, const void*))dlsym(RTLD_NEXT, "glDrawElements");
    Count();
    next(mode, count, type, indices);
}
