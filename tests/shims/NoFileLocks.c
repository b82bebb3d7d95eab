/* Preloaded into a child process of a test: every flock fails, as on a file
   system that cannot lock files (an NFS mount whose lock service is out of
   reach). */
#include <errno.h>
#include <sys/file.h>

int flock (int fd, int operation)
{
    (void) fd;
    (void) operation;
    errno = ENOLCK;
    return -1;
}
