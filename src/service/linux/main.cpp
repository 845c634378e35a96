#include "service/linux/daemon.h"

#include <quorvel/build_settings.h>

int main(int argc, char **argv)
{
    return quorvel::service::DaemonMain(argc, argv, quorvel::build::kCoreSha256);
}
