// The Linux daemon's entry with the expected digest taken from the first
// argument, so tests can let it start the fixture core. Test use only: the
// installed program takes the digest from the build settings.
#include "service/linux/daemon.h"

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    return quorvel::service::DaemonMain(argc - 1, argv + 1, argv[1]);
}
