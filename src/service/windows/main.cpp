#include "service/windows/service_host.h"

#include <cstring>

int main(int argc, char **argv)
{
    // The one option is the installation step; the service itself reads none.
    if (argc == 2 && std::strcmp(argv[1], "--create-secret") == 0)
        return quorvel::service::windows::CreateSecretMain();
    return quorvel::service::windows::HelperMain();
}
