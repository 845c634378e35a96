# Build-time settings: cache variables written into one generated header,
# <quorvel/build_settings.h>, that every target can include through
# quorvel_build_settings. Tests override them with -D on the command line.
# Nothing secret is written into a source file; keys come in through here.

set(QUORVEL_APP_NAME "Quorvel" CACHE STRING "Application name shown in the window title")
set(QUORVEL_APP_ID "quorvel" CACHE STRING "Application id: data-folder and executable base name")
set(QUORVEL_ORG_NAME "Quorvel" CACHE STRING "Organisation name used for the application-data folder")

# Privileged helper service, shared by the helper and the client. The digest is
# the SHA-256 of the genuine core executable (64 lower-case hexadecimal
# characters); a release build sets it, the default matches no file.
set(QUORVEL_CORE_SHA256 "0000000000000000000000000000000000000000000000000000000000000000"
    CACHE STRING "SHA-256 of the core executable the helper service may start")
set(QUORVEL_HELPER_HOST "127.0.0.1" CACHE STRING "Address the helper service listens on")
set(QUORVEL_HELPER_PORT "47890" CACHE STRING "TCP port the helper service listens on")
# The bundled loopback-exemption tool (Windows) is started elevated only when its
# file's SHA-256 equals this (64 hexadecimal characters); empty: it is never started.
set(QUORVEL_LOOPBACK_TOOL_SHA256 "" CACHE STRING "SHA-256 of the loopback-exemption tool the client may start elevated")

# Provider account service. Mirror URLs are a ';'-separated list tried in order;
# the list key (16 characters) is the AES key and IV of the encrypted address list.
# None of the keys is ever logged.
set(QUORVEL_PROVIDER_MIRROR_URLS "" CACHE STRING "Address-list mirror URLs (';'-separated), tried in order")
set(QUORVEL_PROVIDER_DEPRECATED_HOSTS "" CACHE STRING "Deprecated panel API hosts (';'-separated)")
set(QUORVEL_PROVIDER_LIST_KEY "pelmoraste.net47" CACHE STRING "Key material of the encrypted address list")
set(QUORVEL_IMAGE_HOST_BASE_URL "" CACHE STRING "Base address of the image host's upload API")
set(QUORVEL_IMAGE_HOST_KEY "3c7e0b9a25d4f18e6a0c3b7d9e2f4a61" CACHE STRING "API key of the image host")
set(QUORVEL_GIFT_CARD_CODE "" CACHE STRING "Gift-card code redeemed by the daily check-in")
# The provider's website (ending with "/"): the about screen links to it and the
# invitation links start with it; empty leaves the about screen without the link. The
# support chat is the outside chat service's embed page on that https host, for the
# provider's workspace there (a 36-character UUID).
set(QUORVEL_PROVIDER_WEBSITE_URL "" CACHE STRING "The provider's website address, ending with '/'")
set(QUORVEL_SUPPORT_CHAT_HOST "" CACHE STRING "Host of the outside support-chat service (reached over https)")
set(QUORVEL_SUPPORT_CHAT_WORKSPACE_ID "" CACHE STRING "The provider's workspace id at the support-chat service")
# A pre-release build offers the developer screen's core crash test; a release build never does.
option(QUORVEL_PRE_RELEASE "Build a pre-release client" OFF)
if(QUORVEL_PRE_RELEASE)
  set(QUORVEL_PRE_RELEASE_VALUE true)
else()
  set(QUORVEL_PRE_RELEASE_VALUE false)
endif()

# The public services the client asks for its own address once the proxy runs
# (through the core): ';'-separated entries "url|ip key|country key", asked side
# by side, the first answer wins. Tests point the client at a loopback server
# instead (Request::setIpServices), so a test run sends nothing off the machine.
set(QUORVEL_IP_CHECK_SERVICES
    "https://ipwho.is/|ip|country_code;https://api.myip.com/|ip|cc;https://ipapi.co/json|ip|country_code;https://ident.me/json|ip|cc;http://ip-api.com/json|query|countryCode;https://api.ip.sb/geoip|ip|country_code;https://ipinfo.io/json|ip|country"
    CACHE STRING "Public-address services of the IP check (';'-separated \"url|ip key|country key\")")

# Written once, after every value above is final: a header written earlier with
# some values still empty would be seen by whatever compiled in between.
set(QUORVEL_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in"
               "${QUORVEL_GENERATED_DIR}/quorvel/build_settings.h" @ONLY)

add_library(quorvel_build_settings INTERFACE)
target_include_directories(quorvel_build_settings INTERFACE "${QUORVEL_GENERATED_DIR}")
